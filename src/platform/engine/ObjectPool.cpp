/*
 * Makes copies up front and hands them out by a running counter. Each take stamps the copy with
 * the next count, and Choose compares stamps to find the free copy taken longest ago or, when none
 * is free, the oldest one in use. Destroyed copies read as null through their Ref and are passed
 * over.
 */
#include "platform/engine/ObjectPool.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

void ObjectPool::Fill(const GameObject& original, int count, Transform* parent,
                      const std::function<void(GameObject&)>& prepare) {
    // A negative count is raised to 0 first, as the cast would turn it into a huge size.
    entries_.reserve(entries_.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        GameObject& copy = Instantiate(original, parent);
        if (prepare) prepare(copy);
        entries_.push_back({Ref<GameObject>(&copy), 0, false});
    }
}

const ObjectPool::Entry* ObjectPool::Choose(bool& dry) const {
    const Entry* best = nullptr;
    const Entry* oldest = nullptr;
    for (const Entry& e : entries_) {
        if (!e.object) continue;
        const Entry*& slot = e.out ? oldest : best;
        // The strict comparison keeps the earlier entry on a tie, so fresh copies, all stamped 0,
        // go out in creation order.
        if (!slot || e.taken < slot->taken) slot = &e;
    }
    dry = !best && oldest;
    return best ? best : oldest;
}

GameObject* ObjectPool::Next() const {
    bool dry = false;
    const Entry* e = Choose(dry);
    return e ? e->object.get() : nullptr;
}

GameObject* ObjectPool::Take() {
    bool dry = false;
    Entry* best = const_cast<Entry*>(Choose(dry));
    if (!best) return nullptr;
    if (dry) {
        if (!ranDry_) Log::Debug(name_, ": all ", size(), " in use; reusing the oldest");
        // Stays set until Clear, so the message appears once and not on each reuse.
        ranDry_ = true;
    }
    best->out = true;
    // A reused copy gets a new stamp too, which makes it the last in line for the next reuse.
    best->taken = ++clock_;
    return best->object.get();
}

GameObject* ObjectPool::TakeFree() {
    bool dry = false;
    Entry* free = const_cast<Entry*>(Choose(dry));
    if (!free || dry) return nullptr;
    free->out = true;
    free->taken = ++clock_;
    return free->object.get();
}

bool ObjectPool::Return(const GameObject& copy) {
    for (Entry& e : entries_)
        if (e.object.get() == &copy) {
            // The stamp stays, so free copies are ranked by when they were taken, not by when they
            // came back.
            e.out = false;
            return true;
        }
    return false;
}

void ObjectPool::Clear() {
    // Drops only the handles; the copies themselves remain in the scene.
    entries_.clear();
    clock_ = 0;
    ranDry_ = false;
}

bool ObjectPool::Owns(const GameObject& copy) const {
    for (const Entry& e : entries_)
        if (e.object.get() == &copy) return true;
    return false;
}

int ObjectPool::size() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.object ? 1 : 0;
    return n;
}

int ObjectPool::inUse() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.object && e.out ? 1 : 0;
    return n;
}

}  // namespace engine
