#pragma once
// The one-time tutorial of the bonus level: a hint once the interstitial reward panel closed, moved
// aside at the launch; at its trigger volume the flight freezes and an arrow bobs under one piece;
// after 3 s a new press resumes the flight and ends the tutorial for good ("IsBonusTutorialShown").
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/services/Notification.h"

namespace game {

class Player;

class BonusLevelTutorial : public engine::Behaviour<BonusLevelTutorial> {
public:
    static constexpr const char* kTypeName = "BonusLevelTutorial";

    // Settings.
    engine::Ref<engine::GameObject> _tutorialText;
    engine::Ref<engine::GameObject> _tutorialArrow;
    engine::Ref<engine::Transform> _arrow;  // moves on the screen
    engine::Ref<engine::Transform> _itemToPoint;
    engine::Ref<engine::Transform> _startTextPosition, _activeTextPosition;
    engine::Ref<game::Player> _player;
    std::string _tutorialShownSaveName = "IsBonusTutorialShown";

    bool isTutorialShown() const;
    bool Active() const { return _active; }
    bool Accepting() const { return _isActivated; }
    engine::Vector2 ItemPosition() const { return _itemPosition; }

    void SetupBonusScreen();
    void ChangeTextPlace();
    void HideText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine ActivateWithDelay();
    engine::Routine PointArrowOnItem();
    void End();

    engine::Vector2 _itemPosition{0};
    bool _isActivated = false;
    bool _canBeDeactivated = false;
    bool _active = false;
    engine::Notification::Id _closedId = 0, _pushedId = 0;
    bool _closedSubscribed = false, _pushedSubscribed = false;
};

}  // namespace game
