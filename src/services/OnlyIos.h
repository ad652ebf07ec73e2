#pragma once
// Marks a scene object that belongs to the iOS build only: it removes its object as soon as it
// wakes, so the object never shows here.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace game {

class OnlyIos : public engine::Behaviour<OnlyIos> {
public:
    static constexpr const char* kTypeName = "OnlyIos";

    void Awake() override { engine::Destroy(gameObject()); }
};

}  // namespace game
