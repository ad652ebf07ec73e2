#pragma once
// What the autoplay bot asks of the scene: whether an object shows, where a named child is, and
// the small readings of captions and angles its screens share.
#include <string>
#include <type_traits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace autoplay {

constexpr float kFrameSeconds = 1.0f / 60.0f;

template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return ref.get();
    } else {
        T* c = ref.get();
        return c ? &c->gameObject() : nullptr;
    }
}

bool Shown(const engine::GameObject* o);
template <class T>
bool Shown(const engine::Ref<T>& ref) {
    return Shown(ObjectOf(ref));
}

engine::GameObject* FindChild(engine::GameObject* root, const std::string& name);
bool IsWithin(const engine::GameObject* o, const engine::GameObject* root);
std::string Lower(std::string s);
bool IsPlayedScene(const std::string& name);
// A whole number at the start of a caption ("185", "TAKE 185" reads from the first digit).
int NumberIn(const std::string& text);
// An angle in degrees, -180..180.
float Signed(float degrees);
engine::Color ColorOf(const engine::GameObject* o);

}  // namespace autoplay
