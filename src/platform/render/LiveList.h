#pragma once
// The live instances of a component type (enabled, on active objects), kept by OnEnable/OnDisable so
// the renderer never walks the scene. Membership is not copied: a clone starts outside the list and
// joins it when it is enabled.
#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

template <class T>
class LiveList {
public:
    LiveList() = default;
    LiveList(const LiveList&) {}
    LiveList& operator=(const LiveList&) { return *this; }

    void Add(T* self) {
        if (in_) return;
        All().push_back(self);
        in_ = true;
    }
    void Remove(T* self) {
        if (!in_) return;
        // From the back: what goes away is mostly what came last (a prefab that deactivates the parts
        // it has just made), so a level of thousands of pieces stays linear to build.
        auto& a = All();
        auto it = std::find(a.rbegin(), a.rend(), self);
        if (it != a.rend()) a.erase(std::next(it).base());
        in_ = false;
    }
    static std::vector<T*>& All() {
        // Sized once, so enabling pieces in play (pooled effects, armour) never grows it.
        static std::vector<T*> list = [] {
            std::vector<T*> l;
            l.reserve(2048);
            return l;
        }();
        return list;
    }

private:
    bool in_ = false;
};

}  // namespace engine
