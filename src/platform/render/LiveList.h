#pragma once
// The live instances of a component type (enabled, on active objects), kept by OnEnable/OnDisable so
// the renderer never walks the scene. Membership is not copied: a clone starts outside the list and
// joins it when it is enabled.
#include <algorithm>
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
        auto& a = All();
        a.erase(std::remove(a.begin(), a.end(), self), a.end());
        in_ = false;
    }
    static std::vector<T*>& All() {
        static std::vector<T*> list;
        return list;
    }

private:
    bool in_ = false;
};

}  // namespace engine
