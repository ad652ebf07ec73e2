#pragma once
// Marks an enemy as something a weapon can attack: it sits on the enemy's root with a capsule
// collider on the enemy layer. Its static side is the one search every carried weapon runs each
// physics step: a sphere overlap around the player into a fixed five-slot buffer shared by all
// weapons. Each search overwrites the buffer from slot 0; slots past the count keep older results,
// and a search that finds nothing leaves slot 0 as it was (a destroyed collider reads null).
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace game {

class Enemy;

class TargetPoint : public engine::Behaviour<TargetPoint> {
public:
    static constexpr const char* kTypeName = "TargetPoint";
    static constexpr int ENEMY_LAYER = 3;
    static constexpr int ENEMY_LAYER_MASK = 1 << ENEMY_LAYER;  // 8
    static constexpr int kBufferSize = 5;

    bool IsEnabled = true;  // may still be attacked; a weapon clears it when its approach starts

    game::Enemy* Enemy() const { return _enemy.get(); }
    float ColliderSize() const { return _colliderSize; }
    engine::Vector3 Position() const;

    // Overlap query of radius `range` at `position` on the enemy layer; true when it found any.
    // Allocates nothing.
    static bool FillBuffer(const engine::Vector3& position, float range);
    // The target point behind slot 0, or null (empty slot, or a collider without one).
    static TargetPoint* GetFirst();
    static bool TargetAvailable();
    static int BufferedCount() { return _bufferedCount; }
    static const engine::Ref<engine::Collider>& Slot(int i) { return _buffer[static_cast<std::size_t>(i)]; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override {
        f("IsEnabled", IsEnabled);
        f("_enemy", _enemy);
        f("_colliderSize", _colliderSize);
    }

private:
    engine::Ref<game::Enemy> _enemy;
    float _colliderSize = 0;

    static inline std::array<engine::Ref<engine::Collider>, kBufferSize> _buffer{};
    static inline int _bufferedCount = 0;
};

}  // namespace game
