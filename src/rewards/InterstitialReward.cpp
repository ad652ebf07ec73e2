/*
 * Turns shown advertisements into progress towards a skin part. Each success reported by the
 * advertising service reaches OnAdShown, which picks or shows the part and ticks one more box;
 * ClosePanel grants the part once kShows boxes are full. The part and the count live in
 * LoaderData, not in this object, so both methods work from the same stored progress. SelectPart
 * avoids the finish panel's candidate, as that panel avoids the part chosen here.
 */
#include "rewards/InterstitialReward.h"

#include <algorithm>

#include "characters/Player.h"
#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/Services.h"
#include "rewards/EulerRotater.h"
#include "rewards/PriorityPicks.h"
#include "save/SkinName.h"
#include "rewards/WorldObjectToScreen.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"

namespace game {

namespace {

LoaderData* Store() { return LoaderData::Instance.get(); }

// Gives null for a missing shop, an unknown skin or a part without a model, so callers need a
// single test.
engine::GameObject* ModelOf(const Shop* shop, PartInfo part) {
    const SkinParts* record = shop ? shop->Skin(part.skinIndex) : nullptr;
    return record ? record->GetPartByIndex(part.partIndex).prefab.get() : nullptr;
}

// Walks the whole hierarchy, so nested objects of the model get the layer as well as its root.
void SetLayerDeep(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.transform().children()) SetLayerDeep(child->gameObject(), layer);
}

}  // namespace

void InterstitialReward::OnEnable() {
    // Keeps a single subscription; a second one would count each advertisement twice.
    if (_subscribed) return;
    engine::Ref<InterstitialReward> self(this);
    _subscription = engine::Services::Advertising().SubscribeAdShownSuccess([self] {
        if (self) self->OnAdShown();
    });
    _subscribed = true;
}

void InterstitialReward::OnDisable() {
    if (!_subscribed) return;
    engine::Services::Advertising().UnsubscribeAdShownSuccess(_subscription);
    _subscribed = false;
}

void InterstitialReward::OnAdShown() {
    LoaderData* store = Store();
    if (!store) return;
    // 1. A part to work towards.
    const PartInfo part = store->InterPart();
    // A part that was opened some other way in the meantime is replaced here, while the count
    // reached so far is kept for its successor.
    if (store->InterShows() == 0 || part.skinIndex <= 0 || store->IsSkinOpen(part.skinIndex, part.partIndex))
        SelectPart();
    else
        ShowPart();
    // 2. Nothing left to win.
    const PartInfo chosen = store->InterPart();
    // When nothing is left, SelectPart has stored {0, 0}; the panel closes here if the store
    // reports the chosen pair as open.
    if (store->IsSkinOpen(chosen.skinIndex, chosen.partIndex)) {
        ClosePanel();
        return;
    }
    // 3. One more box.
    if (engine::GameObject* panel = _skinPanel.get()) panel->SetActive(true);
    engine::Image* fill = _backFill.get();
    // The bar is set to the old count first and then grows to the new one: from 2 / kShows to 3 /
    // kShows at the third advertisement.
    if (fill) fill->SetFillAmount(static_cast<float>(store->InterShows()) / kShows);
    // Capped, because a further advertisement can come before ClosePanel has reset a full count.
    store->SetInterShows(std::min(store->InterShows() + 1, kShows));
    if (fill) fill->TweenFill(static_cast<float>(store->InterShows()) / kShows, 0.5f);
    // Goes through the boxes from the first, not just the newest, since the stored count may be
    // older than this panel. Lists shorter than the count are allowed.
    for (int i = 0; i < store->InterShows(); ++i) {
        if (i < static_cast<int>(_checkboxes.size()))
            if (engine::Image* box = _checkboxes[static_cast<std::size_t>(i)].get()) box->sprite = _checkboxGreen;
        if (i < static_cast<int>(_checkmarks.size()))
            if (engine::GameObject* tick = _checkmarks[static_cast<std::size_t>(i)].get()) tick->SetActive(true);
    }
}

void InterstitialReward::SelectPart() {
    LoaderData* store = Store();
    Shop* shop = Shop::Find();
    if (!store) return;
    // 1. The stored part, while it is still to be won.
    const PartInfo stored = store->InterPart();
    // A part still to be won stays the goal, even when the count stands at 0.
    if (stored.skinIndex >= 1 && !store->IsSkinOpen(stored.skinIndex, stored.partIndex)) {
        Show(stored);
        return;
    }
    // 2-3. The unlocked, unowned pieces of the highest priority, never the finish panel's candidate.
    engine::GameObject* finishModel = ModelOf(shop, store->RandomSelectedPart());
    PriorityPicks& picks = _picks;
    picks.Clear();
    const int skins = shop ? shop->Count() : 0;
    // Skin 0 is left out, as the pair {0, 0} stands for no part.
    for (int s = 1; s < skins; ++s) {
        if (!store->AllSkins().Contains(s)) {
            engine::Log::Debug("Try to out of range of array");
            continue;
        }
        if (Shop::IsSkinLock(s)) continue;
        const SkinParts& record = shop->SkinParts()[static_cast<std::size_t>(s)];
        const int parts = static_cast<int>(store->AllSkins()[static_cast<std::size_t>(s)].parts.size());
        for (int p = 0; p < parts; ++p) {
            if (IsFollowerPart(p) || store->IsSkinOpen(s, p)) continue;
            engine::GameObject* model = record.GetPartByIndex(p).prefab.get();
            // Compares models, not indices, so a piece of another skin that uses the same model is
            // left out too. Without a finish model nothing is excluded.
            if (finishModel && model == finishModel) continue;
            picks.Offer({s, p}, record.GetPartByIndex(p).priority);
        }
    }
    // 4. None left: nothing to show.
    if (picks.List().empty()) {
        // Overwrites the old part, so ClosePanel finds skin 0 and grants nothing.
        store->SetInterPart({0, 0});
        return;
    }
    store->SetInterPart(picks.Draw());
    // 5.
    Show(store->InterPart());
}

// Does the costly work ahead of the first advertisement: the model, and room in the list for each
// pair of skin and part.
void InterstitialReward::PrepareModel() {
    _model.Prepare();
    _picks.Reserve(static_cast<std::size_t>(kSkinCount * kBodyPartCount));
}

void InterstitialReward::ShowPart() {
    if (LoaderData* store = Store()) Show(store->InterPart());
}

void InterstitialReward::Show(PartInfo part) {
    // One model at a time: a further advertisement before the panel was closed replaces it.
    _model.Hide();
    engine::GameObject* prefab = ModelOf(Shop::Find(), part);
    engine::Transform* point = _partShowPoint.get();
    if (!prefab || !point) {
        engine::Log::Warn("InterstitialReward: no model for part ", part.partIndex, " of skin ", part.skinIndex);
        return;
    }
    engine::GameObject& model = _model.Show(*prefab, point->position());
    engine::Transform& t = model.transform();
    // LookAt must come before the offset is taken, since forward is the direction to the camera
    // only after the turn.
    if (General::Instance && General::Instance->Camera) t.LookAt(General::Instance->Camera->transform().position());
    t.SetLocalScale(engine::Vector3(_scale));
    if (auto* rotater = model.GetComponent<EulerRotater>()) rotater->SetSpeed({0, 120, 0});
    const engine::Vector3 offset = t.forward() * 0.1f;
    t.SetPosition(t.position() + offset);
    ShownPartModel::Pin(model).Init(point, offset);
    // Comes last, when the model is complete, and puts it on the UI layer with all its children.
    SetLayerDeep(model, engine::Layers::UI);
}

// Closes the panel at any count. A partial count stays in the store and goes on with the next
// advertisement; only a full one leads to the grant. Listeners of BonusPanelClosed are told in
// both cases.
void InterstitialReward::ClosePanel() {
    // 1.
    _model.Hide();
    if (engine::GameObject* panel = _skinPanel.get()) panel->SetActive(false);
    // 2. The grant. The count goes back to 0 before the save, so a save file written here never
    // holds a full count next to a part already granted (that would grant the next part at once).
    LoaderData* store = Store();
    if (store && store->InterShows() >= kShows) {
        const PartInfo part = store->InterPart();
        store->SetInterShows(0);
        // Without a part the count still goes back to 0, but nothing is opened or put on.
        if (part.skinIndex >= 1) {
            store->OpenSkin(part.skinIndex, part.partIndex);
            auto& selected = store->SelectedSkin().selectedParts;
            if (selected.Contains(part.partIndex)) selected[static_cast<std::size_t>(part.partIndex)] = part.skinIndex;
        }
        store->Save();
        // The selection has changed by now, so the player in the running scene can take on the new
        // part without a reload.
        if (General::Instance)
            if (Player* player = General::Instance->Player.get()) player->UpdateSkin();
    }
    // 3.
    if (BonusPanelClosed.listenerCount() > 0) BonusPanelClosed.Raise();
}

// The model's two references are visited here because _model holds them.
void InterstitialReward::Fields(engine::FieldVisitor& f) {
    f("_checkmarks", _checkmarks);
    f("_checkboxes", _checkboxes);
    f("_backFill", _backFill);
    f("_skinPanel", _skinPanel);
    f("_partShowPoint", _partShowPoint);
    f("_scale", _scale);
    f("_instateSkinPart", _model.ShownRef());
    f("_keptSkinPart", _model.KeptRef());
}

}  // namespace game
