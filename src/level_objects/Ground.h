#pragma once
// The surface marker of the course: its obstacle type tells a body part how to react when it hits
// (break, be cut, shatter glass, be punched). Base of Glass and WoodRing.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class Ground : public engine::Behaviour<Ground> {
public:
    static constexpr const char* kTypeName = "Ground";

    enum class ObstaclesType : int { Ground = 0, Saw = 1, Glass = 2, Fist = 3, Parachute = 4 };

    Ground() = default;
    explicit Ground(ObstaclesType type) : _type(type) {}

    ObstaclesType Type() const { return _type; }
    void SetType(ObstaclesType type) { _type = type; }
    bool IsHited() const { return _isHited; }

    // A body part touched this surface; `collisiton` is the part's scene object. The base plays the
    // surface's sound once, for the player's parts only.
    virtual void Collision(engine::GameObject& collisiton);

    void Fields(engine::FieldVisitor& f) override {
        f("_type", _type);
        f("_isHited", _isHited);
    }

protected:
    ObstaclesType _type = ObstaclesType::Ground;
    bool _isHited = false;
};

}  // namespace game

template <>
struct engine::EnumRange<game::Ground::ObstaclesType> {
    static constexpr int min = 0, max = 4;
};
