/*
 * Numbers component classes, shortens their type names, and passes a component's calls through its
 * GameObject to the Engine. The component itself keeps little more than flags; its routines and
 * delayed calls are held by the engine with the component as their owner. Calls that go through
 * gameObject_ without testing it need an attached component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // Demangling returns a malloc'd buffer or null, hence std::free, which accepts null. On
    // failure the raw name is used.
    char* full = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && full ? full : type.name();
    std::free(full);
    // "game::Player" -> "Player"; local classes read "Fn()::Name" -> "Name".
    auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

int Component::ClassIndexOf(const std::type_info& type) {
    // An open-addressed table of fixed size, so that the first object of a class met in play (a
    // collider's owner asked for in a trigger, say) allocates nothing; a map takes any overflow.
    constexpr std::size_t kSlots = 4096, kMostInTable = kSlots / 2;
    static std::array<const std::type_info*, kSlots> types{};
    static std::array<int, kSlots> indices{};
    static std::size_t inTable = 0;
    static std::unordered_map<std::type_index, int> overflow;
    // Linear probing ends at an empty slot. There always is one: at most 2048 of the 4096 slots
    // are filled and none is emptied again. Different classes can share a hash, so the types
    // themselves are compared.
    for (std::size_t i = type.hash_code() % kSlots;; i = (i + 1) % kSlots) {
        if (!types[i]) break;
        if (*types[i] == type) return indices[i];
    }
    if (auto it = overflow.find(std::type_index(type)); it != overflow.end()) return it->second;
    // Indices run on across both stores: with 2048 classes in the table and 3 in the map, the next
    // one gets 2051.
    const int index = static_cast<int>(inTable + overflow.size());
    if (inTable < kMostInTable) {
        std::size_t i = type.hash_code() % kSlots;
        while (types[i]) i = (i + 1) % kSlots;
        types[i] = &type;
        indices[i] = index;
        ++inTable;
    } else {
        overflow.emplace(std::type_index(type), index);
    }
    return index;
}

const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before the component is attached only the flag changes; Engine::Attached reads it later.
    if (gameObject_) gameObject_->engine().SetComponentEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle h) {
    if (h) gameObject_->engine().StopRoutine(h.id);
}
void Component::StopAllRoutines() { gameObject_->engine().StopAllRoutines(*this); }

void Component::Invoke(const std::string& method, float delay, std::function<void()> call) {
    gameObject_->engine().Invoke(*this, method, delay, std::move(call));
}
void Component::CancelInvoke(const std::string& method) { gameObject_->engine().CancelInvoke(*this, &method); }
void Component::CancelInvoke() { gameObject_->engine().CancelInvoke(*this, nullptr); }
bool Component::IsInvoking(const std::string& method) const {
    return gameObject_->engine().IsInvoking(*this, method);
}

}  // namespace engine
