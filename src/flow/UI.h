#pragma once
// The level UI controller: panels, speedometer, break counter; reached as UI::Instance.
// Placeholder: records what the characters ask of it; the panels come with the level-UI feature.
#include "flow/UIBody.h"
#include "platform/engine/Component.h"

namespace game {

class UI : public engine::Behaviour<UI> {
public:
    static constexpr const char* kTypeName = "UI";
    static inline engine::Ref<UI> Instance;

    engine::Ref<game::UIBody> UIBody;  // the in-flight break counter

    // Placeholders: each remembers the request; the panels come with the level-UI feature.
    void SetSpeedometer(float speed, float fraction);
    void OpenRevivalScreen();
    void ShowGamePanel();
    void OpenFinishPanel();

    float SpeedometerSpeed() const { return _speed; }
    float SpeedometerFraction() const { return _fraction; }
    int RevivalScreenOpenings() const { return _revivalOpenings; }
    int FinishPanelOpenings() const { return _finishOpenings; }
    int GamePanelShowings() const { return _gamePanelShowings; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override { f("UIBody", UIBody); }

private:
    float _speed = 0, _fraction = 0;
    int _revivalOpenings = 0, _finishOpenings = 0, _gamePanelShowings = 0;
};

}  // namespace game
