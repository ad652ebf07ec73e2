#pragma once
// An enemy ragdoll of the level: it stands on its platform until it is pushed (by the launch, a
// spawner or the player flying into its trigger), then drifts sideways as a ragdoll inside a band,
// turning at random intervals, and removes itself once it has fallen below the level. A weapon's
// cut-scene first prepares it (animated, parts cuttable triggers) and then cuts it apart or blows
// it up.
#include <vector>

#include "characters/Human.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"

namespace engine {
class Collider;
}

namespace game {

class PartOfBody;
class ThrownArmour;

class Enemy : public engine::Behaviour<Enemy, Human> {
public:
    static constexpr const char* kTypeName = "Enemy";
    static constexpr const char* STATE = "state";
    static constexpr float kRemovalHeight = -69;  // at or below this root height the enemy is gone
    static constexpr float kSpeedUpFallSpeed = 30;

    // Settings.
    float _maxPositionX = 7;  // half-width of the drift band in x
    float _maxPositionZ = 7;  // and in z
    std::vector<engine::MaterialPtr> _customMaterials;  // the enemy look (may be empty: the skin's own)
    engine::Ref<engine::Collider> _mainCollider;
    engine::Ref<engine::GameObject> _platform;      // hidden when knocked off or prepared
    engine::Ref<engine::Component> _inactiver;      // distance-based activation; removed for cut-scenes

    bool IsActivated() const { return _isActivated; }
    bool IsPrepared() const { return _isPrepared; }
    const engine::Vector2& Direction() const { return _direcion; }
    void SetDirection(const engine::Vector2& d) { _direcion = d; }

    void InitializePartsOfBody() override;
    // Ragdoll on, drifting; starts one direction-changing routine.
    void Push() override;
    void EnableSpeedUp() override { _currentMaxFallSpeed = kSpeedUpFallSpeed; }
    void PartOnTriggerEnter(engine::Collider&) override {}
    // Not once a cut-scene has prepared it (its main body is gone, its parts are cuttable triggers).
    bool CanBeReused() const override;
    void ResetForReuse() override;

    // Ready to be cut: animated cut-scene pose, parts cuttable triggers, no main body. Returns itself.
    Enemy& PrepareForCutScene();
    // Throws off the armour of `part` and its child chain; returns the pieces.
    ThrownArmour CutPartsOfBody(PartOfBody& part);
    // Every part's armour flies off with an explosion at `explosionPosition`; the parts come apart.
    void Explode(const engine::Vector3& explosionPosition, float force, float upwardsModifier);
    void Die();
    void DisableAnimator();

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine ChangeDirection();
    void HidePlatform();

    bool _isActivated = false;
    bool _isPrepared = false;
    engine::Vector2 _direcion{0};
};

}  // namespace game
