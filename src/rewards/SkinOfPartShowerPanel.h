#pragma once
// The full-screen offer of the skin part worked towards over a group of three levels: a large
// rotating model, taken through the finish panel's rewarded button or skipped after two seconds.
#include "platform/engine/Component.h"
#include "rewards/ShownPartModel.h"

namespace game {

class FinishPanel;

class SkinOfPartShowerPanel : public engine::Behaviour<SkinOfPartShowerPanel> {
public:
    static constexpr const char* kTypeName = "SkinOfPartShowerPanel";

    engine::Ref<engine::Transform> _point;  // screen anchor of the model
    float _scale = 1;                       // starting uniform scale of the model
    engine::Ref<engine::GameObject> _skipButton;
    engine::Ref<FinishPanel> _finishPanel;  // the level's finish panel (found by type when unset)

    void Show();
    void Close();
    void ActiveSkipButton();
    // Makes the model it shows now, with the level.
    void PrepareModel() { _model.Prepare(); }

    engine::GameObject* ShownPart() const { return _model.Shown(); }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_point", _point);
        f("_scale", _scale);
        f("_skipButton", _skipButton);
        f("_finishPanel", _finishPanel);
        f("_instateSkinPart", _model.ShownRef());
        f("_keptSkinPart", _model.KeptRef());
    }

private:
    FinishPanel* LevelFinishPanel();

    ShownPartModel _model;
};

}  // namespace game
