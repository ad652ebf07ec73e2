#pragma once
// A fixed set of copies of one template, made when a scene loads and handed out in turn during
// play, so play never instantiates. Take gives the free copy used longest ago, or, when every copy
// is out, the one taken longest ago (a dry pool reuses rather than grows; it says so once, at
// debug level). Return frees a copy. The pool only makes and tracks copies: what a free copy looks
// like (inactive, hidden, parked) is up to its user. Copies belong to their scene and die with it;
// a dead copy is skipped, and a pool whose copies are all gone hands out nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {

class Transform;

class ObjectPool {
public:
    explicit ObjectPool(std::string name = "pool") : name_(std::move(name)) {}

    // Adds `count` copies of `original` under `parent`, each handed to `prepare` (to park it).
    void Fill(const GameObject& original, int count, Transform* parent,
              const std::function<void(GameObject&)>& prepare = {});
    // A copy to use now; null when the pool holds none.
    GameObject* Take();
    // A free copy only (never one in use); null when every copy is out.
    GameObject* TakeFree();
    // The copy Take would give now, left where it is.
    GameObject* Next() const;
    // Frees `copy` for a later Take; false when it is not one of this pool's.
    bool Return(const GameObject& copy);
    // Forgets every copy (they stay in the scene); the next Fill starts afresh.
    void Clear();

    bool Owns(const GameObject& copy) const;
    int size() const;  // live copies
    int inUse() const;
    // The copies in the order they were made (null where one was destroyed).
    int made() const { return static_cast<int>(entries_.size()); }
    GameObject* Copy(int i) const { return entries_[static_cast<std::size_t>(i)].object.get(); }
    bool ranDry() const { return ranDry_; }

private:
    struct Entry {
        Ref<GameObject> object;
        std::uint64_t taken = 0;  // when it was last taken (0: never)
        bool out = false;
    };
    const Entry* Choose(bool& dry) const;

    std::string name_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
    bool ranDry_ = false;
};

}  // namespace engine
