#include "shop/Shop.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "characters/BonesPositioner.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "rewards/EulerRotater.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"
#include "shop/ElementsSlider.h"
#include "shop/PartOnShop.h"
#include "shop/RefusedFlash.h"

namespace game {

namespace {

LoaderData* Store() { return LoaderData::Instance.get(); }

// What a still model keeps: its transforms and what draws it.
bool Drawing(const engine::Component& c) {
    return dynamic_cast<const engine::MeshRenderer*>(&c) || dynamic_cast<const engine::MeshFilter*>(&c) ||
           dynamic_cast<const engine::Transform*>(&c);
}

void ToLayer(engine::Transform& t, int layer) {
    for (engine::Transform* child : t.children()) {
        child->gameObject().SetLayer(layer);
        ToLayer(*child, layer);
    }
}

// Everything but the drawing goes: parts manager, bone followers, bodies, colliders, joints and
// body parts. A copy that kept its bodies would fall and collide in the level like a second player.
void Strip(engine::GameObject& o) {
    for (const auto& c : o.components())
        if (!Drawing(*c)) {
            c->SetEnabled(false);
            engine::Destroy(*c);
        }
    for (engine::Transform* child : o.transform().children()) Strip(child->gameObject());
}

bool IsDrawer(const engine::Component& c) { return dynamic_cast<const engine::MeshRenderer*>(&c) != nullptr; }

// The still copy `to` of `from` takes its poses, active flags and drawn flags below the root; false
// (and `to` partly done) when the two no longer have the same shape.
bool Mirror(const engine::Transform& from, engine::Transform& to) {
    const auto& a = from.children();
    const auto& b = to.children();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const engine::Transform& f = *a[i];
        engine::Transform& t = *b[i];
        t.SetLocalPosition(f.localPosition());
        t.SetLocalRotation(f.localRotation());
        t.SetLocalScale(f.localScale());
        const bool on = f.gameObject().activeSelf();
        if (t.gameObject().activeSelf() != on) t.gameObject().SetActive(on);
        const auto& fc = f.gameObject().components();
        const auto& tc = t.gameObject().components();
        std::size_t k = 0;
        for (const auto& c : fc) {
            if (!IsDrawer(*c)) continue;
            while (k < tc.size() && !IsDrawer(*tc[k])) ++k;
            if (k == tc.size()) return false;
            if (tc[k]->enabled() != c->enabled()) tc[k]->SetEnabled(c->enabled());
            ++k;
        }
        if (!Mirror(f, t)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- catalogue

const game::SkinParts* Shop::Skin(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &_prices[static_cast<std::size_t>(index)];
}

bool Shop::IsSkinLock(int index) {
    LoaderData* store = Store();
    if (!store) return false;
    return !store->IsSkinOpen(index) && store->Level() / 5 < index - 1;
}

Shop* Shop::Find() {
    if (UI* ui = UI::Instance.get())
        if (Shop* shop = ui->SkinShop()) return shop;
    if (!engine::Engine::Exists()) return nullptr;
    return engine::FindObjectOfType<Shop>(true);
}

// ---------------------------------------------------------------- actions

void Shop::Open() {
    LoaderData* store = Store();
    int worn = store && store->SelectedSkin().selectedParts.Contains(0) ? store->SelectedSkin().selectedParts[0] : 0;
    // A damaged save may name a skin the row does not have; the shop opens on the first one then.
    if (worn < 0 || worn >= std::max(IconCount(), 1)) worn = 0;
    SetSeeSkin(worn);
    gameObject().SetActive(true);
    _swipe.Reset();
    UpdateUI();
}

void Shop::SeeSkin(int index) {
    if (index < 0 || index >= IconCount()) return;
    SetSeeSkin(index);
    UpdateUI();
}

void Shop::NextSkin(int direction) {
    const int index = _seeSkin + direction;
    // The arrows are not pressable past the ends; keys and scripts get the same limit.
    if (index < 0 || index >= IconCount()) return;
    SetSeeSkin(index);
    UpdateUI();
}

void Shop::SetSeeSkin(int index) {
    _seeSkin = index;
    if (auto* slider = GetComponent<ElementsSlider>()) slider->SetIndex(index);
}

void Shop::UpdateUI() {
    // 1-2. The icon row and the look of the icon in view.
    if (auto* slider = GetComponent<ElementsSlider>()) slider->RefreshUI(_seeSkin, IconCount());
    for (int i = 0; i < IconCount(); ++i)
        if (engine::RectTransform* icon = _skinsIcons[static_cast<std::size_t>(i)].get())
            icon->transform().SetLocalScale(i == _seeSkin ? engine::Vector3(1, 1, 1) : engine::Vector3(0.85f, 0.85f, 1));
    // 3-5.
    PutLocks();
    LoaderData* store = Store();
    if (engine::Text* money = _moneyText.get()) money->SetText(std::to_string(store ? store->Money() : 0));
    RefleshPartsButtons();
    // 6. The preview a moment later, once the player wears the change (the call is dropped with
    // the shop, so it holds the bare pointer: small enough for the call's own room).
    Invoke("UpdateShowSkin", 0.01f, [this] { UpdateShowSkin(); });
}

void Shop::PutLocks() {
    const bool locked = IsSkinLock(_seeSkin);
    if (engine::GameObject* panel = _lockPanel.get()) panel->SetActive(locked);
    if (locked)
        if (engine::Text* level = _lockPanelLevelText.get()) level->SetText(std::to_string(_seeSkin * 5 - 5));
    // The pieces of a locked skin show, but cannot be pressed.
    for (auto& part : _parts)
        if (PartOnShop* p = part.get())
            if (auto* button = p->GetComponent<engine::Button>()) button->interactable = !locked;
    for (int i = 0; i < IconCount(); ++i) {
        engine::RectTransform* icon = _skinsIcons[static_cast<std::size_t>(i)].get();
        if (!icon || IsSkinLock(i) || icon->transform().children().empty()) continue;
        icon->transform().children().front()->gameObject().SetActive(false);
    }
}

void Shop::RefleshPartsButtons() {
    const game::SkinParts* record = Skin(_seeSkin);
    if (!record) {
        engine::Log::Warn("Shop: no catalogue record for skin ", _seeSkin);
        return;
    }
    for (auto& part : _parts)
        if (PartOnShop* button = part.get()) button->Refresh(_seeSkin, *record);
}

engine::GameObject& Shop::MakeStillCopy(engine::GameObject& parts, const engine::Vector3& at) const {
    engine::GameObject& copy = engine::Instantiate(parts, at, engine::math::Identity());
    copy.transform().SetLocalScale(engine::Vector3(_persScale));
    ToLayer(copy.transform(), engine::Layers::UI);
    Strip(copy);
    copy.AddComponent<EulerRotater>().SetSpeed({0, 120, 0});
    return copy;
}

void Shop::PrepareAhead() {
    for (auto& part : _parts)
        if (PartOnShop* button = part.get()) button->Prepare(_prices);
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    PartsManager* parts = player ? player->PartsManager() : nullptr;
    engine::Transform* point = _persShowPoint.get();
    if (!parts || !point || _stillCopy) return;
    // Made out of turn: the game's random draws stay as they were (UpdateShowSkin makes the draw
    // its copy would make).
    const engine::Random::State kept = engine::Random::Save();
    engine::GameObject& copy = MakeStillCopy(parts->gameObject(), point->position());
    engine::Random::Restore(kept);
    copy.SetActive(false);
    _stillCopy = &copy;
}

void Shop::UpdateShowSkin() {
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    PartsManager* parts = player ? player->PartsManager() : nullptr;
    engine::Transform* point = _persShowPoint.get();
    if (!parts || !point) {
        engine::Log::Warn("Shop: no player or preview point; no preview");
        return;
    }
    // 1-3. A still copy of the dressed character, drawn over the panel: the kept one, posed and
    // dressed as the character is now, else a new one (the character changed its shape).
    engine::GameObject* copy = _stillCopy.get();
    if (copy && Mirror(parts->transform(), copy->transform())) {
        // A new copy's parts manager draws its random skin as it wakes; the run stays the same.
        if (parts->WearsRandomSkin()) PartsManager::DrawRandomSkin();
    } else {
        if (copy) engine::Destroy(*copy);
        copy = &MakeStillCopy(parts->gameObject(), point->position());
        _stillCopy = copy;
    }
    // 4-6. Turning, just in front of the point.
    copy->transform().SetLocalScale(engine::Vector3(_persScale));
    copy->transform().SetPosition(point->position() - point->forward() * 0.1f);
    copy->transform().SetLocalEulerAngles({0, 90, 0});
    if (!copy->activeSelf()) copy->SetActive(true);
    _instatePers = copy;
}

void Shop::SelectSkinPart(int indexPart) {
    engine::Log::Debug(indexPart);
    LoaderData* store = Store();
    const game::SkinParts* record = Skin(_seeSkin);
    if (!store || !record) return;
    if (indexPart < 0 || indexPart >= kBodyPartCount) return;
    // The pieces of a locked skin cannot be pressed; a key or a script must not get round that.
    if (IsSkinLock(_seeSkin)) {
        engine::Log::Debug("Shop: skin ", _seeSkin, " is locked until level ", _seeSkin * 5 - 5);
        return;
    }
    // 2. Buy when not owned.
    if (!store->IsSkinOpen(_seeSkin, indexPart)) {
        const int price = record->GetPartByIndex(indexPart).price;
        if (store->Money() < price) {
            FlashRefused(_moneyText.get());
            ++_refusals;
            return;
        }
        store->SetMoney(store->Money() - price);
        store->OpenSkin(_seeSkin, indexPart);
    }
    // 3-4. Wear it, dress the player, save.
    SelectSkinPartOnData(indexPart);
    if (General* hub = General::Instance.get())
        if (Player* player = hub->Player.get()) player->UpdateSkin();
    store->Save();
    UpdateUI();
}

void Shop::SelectSkinPartOnData(int indexPart) {
    LoaderData* store = Store();
    if (!store) return;
    auto& selected = store->SelectedSkin().selectedParts;
    auto wear = [&](int part) {
        if (selected.Contains(part)) selected[static_cast<std::size_t>(part)] = _seeSkin;
    };
    wear(indexPart);
    // A calf brings its foot, a forearm its hand.
    switch (indexPart) {
        case kLeftCalf: wear(kLeftFoot); break;
        case kRightCalf: wear(kRightFoot); break;
        case kLeftForearm: wear(kLeftHand); break;
        case kRightForearm: wear(kRightHand); break;
        default: break;
    }
}

void Shop::Back() {
    if (UI* ui = UI::Instance.get()) ui->CloseShop();
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- every frame

void Shop::Update() {
    const int direction = _swipe.Update();
    if (direction > 0 && _seeSkin < IconCount() - 1) {
        SetSeeSkin(_seeSkin + 1);
        UpdateUI();
    } else if (direction < 0 && _seeSkin > 0) {
        SetSeeSkin(_seeSkin - 1);
        UpdateUI();
    }
}

void Shop::OnDisable() {
    CancelInvoke("UpdateShowSkin");
    if (engine::GameObject* preview = _instatePers.get()) preview->SetActive(false);
    _instatePers = nullptr;
    _swipe.Reset();
}

void Shop::Fields(engine::FieldVisitor& f) {
    f("_moneyText", _moneyText);
    std::size_t size = _prices.size();
    if (f.BeginList("_prices", size)) {
        if (size != _prices.size()) _prices.resize(size);
        for (auto& record : _prices) {
            f("weaponScale", record.weaponScale);
            for (int p = 0; p < kBodyPartCount; ++p) {
                game::SkinParts::Part& part = record.GetPartByIndex(p);
                f("price", part.price);
                f("prefab", part.prefab);
                f("sprite", part.sprite);
                f("priority", part.priority);
            }
        }
        f.EndList();
    }
    f("_parts", _parts);
    f("_persShowPoint", _persShowPoint);
    f("_persScale", _persScale);
    f("_skinsIcons", _skinsIcons);
    f("_lockPanel", _lockPanel);
    f("_lockPanelLevelText", _lockPanelLevelText);
    f("_seeSkin", _seeSkin);
    f("_instatePers", _instatePers);
    f("_stillCopy", _stillCopy);
}

}  // namespace game
