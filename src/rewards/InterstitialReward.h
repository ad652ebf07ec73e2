#pragma once
// Turns seen interstitial advertisements into a free skin part: each one ticks one of three boxes
// under the chosen part, turning over the panel; closing the panel with all three ticked grants,
// wears and saves the part, and the count starts again. The part and the count live in the game
// record (InterPart, InterShows), so they carry across levels and restarts. The part is never the
// finish panel's candidate (nor the other way round).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Notification.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "rewards/PriorityPicks.h"
#include "rewards/ShownPartModel.h"
#include "save/PartInfo.h"

namespace game {

class InterstitialReward : public engine::Behaviour<InterstitialReward> {
public:
    static constexpr const char* kTypeName = "InterstitialReward";
    static constexpr int kShows = 3;

    // Raised every time the panel closes (the bonus-level tutorial listens).
    static inline engine::Notification BonusPanelClosed;

    // Settings.
    std::vector<engine::Ref<engine::GameObject>> _checkmarks;
    std::vector<engine::Ref<engine::Image>> _checkboxes;
    engine::Ref<engine::Image> _backFill;
    engine::SpritePtr _checkboxRed, _checkboxGreen;
    engine::Ref<engine::GameObject> _skinPanel;
    engine::Ref<engine::Transform> _partShowPoint;
    float _scale = 1;

    // The close button's action.
    void ClosePanel();
    // What a seen interstitial does (the advertising service's notification calls it).
    void OnAdShown();

    engine::GameObject* ShownPart() const { return _model.Shown(); }
    // Makes what it shows now, with the level: the model and the candidates' room.
    void PrepareModel();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SelectPart();
    void ShowPart();
    void Show(PartInfo part);

    ShownPartModel _model;
    PriorityPicks _picks;  // kept: its list keeps its room from drawing to drawing
    engine::Notification::Id _subscription = 0;
    bool _subscribed = false;
};

}  // namespace game
