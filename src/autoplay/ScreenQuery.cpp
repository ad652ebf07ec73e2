/*
 * Stateless helpers that search the object tree, classify scene names and read numbers, angles and
 * colours. Missing objects are accepted throughout and answered with false, null or white, so
 * callers can pass lookups on unchecked.
 */
#include "autoplay/ScreenQuery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

using engine::GameObject;

namespace autoplay {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Depth first: a child's whole subtree is searched before its next sibling, and the root's own
// name is not tested.
GameObject* FindChild(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* t : root->transform().children()) {
        GameObject& c = t->gameObject();
        if (c.name() == name) return &c;
        if (GameObject* deeper = FindChild(&c, name)) return deeper;
    }
    return nullptr;
}

// Climbs from the object itself, so an object counts as within itself.
bool IsWithin(const GameObject* o, const GameObject* root) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsPlayedScene(const std::string& name) {
    return name.rfind("Level ", 0) == 0 || Lower(name).find("bonus") != std::string::npos;
}

// Reading stops at the first non-digit, so "1,250" gives 1.
int NumberIn(const std::string& text) {
    auto digit = std::find_if(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return digit == text.end() ? 0 : std::atoi(&*digit);
}

// fmod keeps the sign: 270 becomes -90, and -270 becomes 90.
float Signed(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

engine::Color ColorOf(const GameObject* o) {
    if (auto* g = o ? o->GetComponent<engine::Graphic>() : nullptr) return g->color;
    return {1, 1, 1, 1};
}

}  // namespace autoplay
