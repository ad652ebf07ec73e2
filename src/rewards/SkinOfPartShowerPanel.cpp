#include "rewards/SkinOfPartShowerPanel.h"

#include <string>

#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "rewards/EulerRotater.h"
#include "rewards/FinishPanel.h"
#include "rewards/Widgets.h"
#include "rewards/WorldObjectToScreen.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"

namespace game {

namespace {
constexpr float kMaxHalfWidth = 0.28f;
constexpr float kMaxHalfHeight = 0.31f;
const std::string kSkipCall = "SkipButton";
}  // namespace

void SkinOfPartShowerPanel::Awake() {
    engine::Ref<SkinOfPartShowerPanel> self(this);
    widgets::AddClick(_skipButton.get(), [self] {
        if (!self) return;
        if (FinishPanel* panel = self->LevelFinishPanel()) panel->CloseSkinPanel();
    });
}

FinishPanel* SkinOfPartShowerPanel::LevelFinishPanel() {
    if (!_finishPanel && engine::Engine::Exists()) _finishPanel = engine::FindObjectOfType<FinishPanel>(true);
    return _finishPanel.get();
}

void SkinOfPartShowerPanel::Show() {
    gameObject().SetActive(true);
    widgets::SetActive(_skipButton.get(), false);
    // The call goes with the panel, so it holds the bare pointer (small enough for its own room); its
    // name is short enough for a string's own room too.
    Invoke(kSkipCall, 2, [this] { ActiveSkipButton(); });
    // 1. Nothing to offer: straight on.
    LoaderData* store = LoaderData::Instance.get();
    const PartInfo part = store ? store->RandomSelectedPart() : PartInfo{};
    Shop* catalogue = Shop::Find();
    const SkinParts* record = catalogue ? catalogue->Skin(part.skinIndex) : nullptr;
    engine::GameObject* prefab = record ? record->GetPartByIndex(part.partIndex).prefab.get() : nullptr;
    if (part.skinIndex < 1 || !store || store->IsSkinOpen(part.skinIndex, part.partIndex) || !prefab) {
        if (part.skinIndex >= 1 && !prefab) engine::Log::Warn("SkinOfPartShowerPanel: no model to offer");
        if (FinishPanel* panel = LevelFinishPanel()) panel->CloseSkinPanel();
        return;
    }
    // 2. The model, facing the camera.
    const engine::Vector3 at = _point ? _point->position() : transform().position();
    engine::GameObject& model = _model.Show(*prefab, at);
    engine::Transform& t = model.transform();
    if (General::Instance && General::Instance->Camera) t.LookAt(General::Instance->Camera->transform().position());
    float scale = _scale;
    t.SetLocalScale(engine::Vector3(scale));
    // 3. Fit to the screen: first the width, then, measured again, the height.
    if (auto* renderer = model.GetComponentInChildren<engine::MeshRenderer>(true)) {
        const float halfWidth = renderer->bounds().extents.x;
        if (halfWidth > kMaxHalfWidth) {
            scale *= kMaxHalfWidth / halfWidth;
            t.SetLocalScale(engine::Vector3(scale));
        }
        const float halfHeight = renderer->bounds().extents.y;
        if (halfHeight > kMaxHalfHeight) {
            scale *= kMaxHalfHeight / halfHeight;
            t.SetLocalScale(engine::Vector3(scale));
        }
    }
    // 4. Spinning, pinned to its anchor.
    if (auto* rotater = model.GetComponent<EulerRotater>()) rotater->SetSpeed({0, 120, 0});
    const engine::Vector3 offset = t.forward() * 0.1f;
    t.SetPosition(t.position() + offset);
    ShownPartModel::Pin(model).Init(_point.get(), offset);
}

// The model stays: it goes with the scene when the next one loads.
void SkinOfPartShowerPanel::Close() { gameObject().SetActive(false); }

void SkinOfPartShowerPanel::ActiveSkipButton() { widgets::SetActive(_skipButton.get(), true); }

}  // namespace game
