/*
 * Keeps one tool in view and redraws the panel around it from the saved data. Icons, arrows and
 * swipes end in SetSeeWeapon, which moves the view and selects the tool if it is owned, followed
 * by UpdateUI, which shows its state and finishes with PutLocks. Coins, ownership and the
 * selection live in LoaderData; the panel itself holds only the index in view and the swipe in
 * progress. The launch panel is told of each change of view, so the tool shown there follows the
 * browsing.
 */
#include "shop/WeaponsPanel.h"

#include <algorithm>
#include <string>

#include "flow/PushPanel.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "save/LoaderData.h"
#include "shop/ElementsSlider.h"
#include "shop/RefusedFlash.h"

namespace game {

namespace {

LoaderData* SavedData() { return LoaderData::Instance.get(); }

PushPanel* LaunchPanel() {
    UI* ui = UI::Instance.get();
    return ui ? ui->LaunchPanel() : nullptr;
}

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// An owned tool is never locked, whatever the level. The division drops the remainder: tool 2 is
// locked at level 7 (7 / 4 = 1) and free at level 8. Without saved data nothing counts as locked.
bool WeaponsPanel::IsWeaponLock(int index) const {
    LoaderData* store = SavedData();
    if (!store) return false;
    return !store->IsWeaponOpen(index) && store->Level() / 4 < index;
}

// An index without an entry in the price list gives 0 instead of reading past its end.
int WeaponsPanel::PriceOf(int index) const {
    return index >= 0 && index < static_cast<int>(_prices.size()) ? _prices[static_cast<std::size_t>(index)] : 0;
}

void WeaponsPanel::Open() {
    LoaderData* store = SavedData();
    int selected = store ? store->SelectedWeapon() : 0;
    // A damaged save may select a tool the row does not have; the panel opens on the first one then.
    if (selected < 0 || selected >= std::max(IconCount(), 1)) selected = 0;
    SetSeeWeapon(selected);
    gameObject().SetActive(true);
    _swipe.Reset();
    UpdateUI();
    PutLocks();
}

// Does no range check, so callers pass an index of the row. An unowned tool is only viewed: the
// saved selection stays as it was, which is what lets Back return to it.
void WeaponsPanel::SetSeeWeapon(int index) {
    _seeWeapon = index;
    LoaderData* store = SavedData();
    if (store && store->IsWeaponOpen(index)) store->SetSelectedWeapon(index);
    if (auto* slider = GetComponent<ElementsSlider>()) slider->SetIndex(index);
    if (PushPanel* launch = LaunchPanel()) launch->ShowWeapon(index);
}

void WeaponsPanel::UpdateUI() {
    LoaderData* store = SavedData();
    // 1.
    if (engine::Text* money = _moneyText.get()) money->SetText(std::to_string(store ? store->Money() : 0));
    if (auto* slider = GetComponent<ElementsSlider>()) slider->RefreshUI(_seeWeapon, IconCount());
    engine::GameObject* price = _price ? &_price->gameObject() : nullptr;
    engine::GameObject* status = _status ? &_status->gameObject() : nullptr;
    engine::Image* background = _weaponBackground.get();
    // 2-4. Selected, owned, or for sale.
    if (store && store->SelectedWeapon() == _seeWeapon) {
        Show(price, false);
        Show(status, true);
        if (_status) _status->SetText("USED");
        Show(_closedPanel.get(), false);
        if (background && _usedSprite) background->sprite = _usedSprite;
    } else if (store && store->IsWeaponOpen(_seeWeapon)) {
        Show(price, false);
        Show(status, true);
        if (_status) _status->SetText("WAVE");
        Show(_closedPanel.get(), false);
        if (background && _defaultSprite) background->sprite = _defaultSprite;
    } else {
        Show(price, true);
        if (_price) _price->SetText(std::to_string(PriceOf(_seeWeapon)));
        Show(status, false);
        // Not the final word on this panel: PutLocks below hides it again when the level already
        // allows the tool, leaving just the price in view.
        Show(_closedPanel.get(), true);
        if (_openLevel) _openLevel->SetText(std::to_string(_seeWeapon * 4));
        if (background && _defaultSprite) background->sprite = _defaultSprite;
    }
    // 5.
    PutLocks();
}

// Runs last in UpdateUI because it decides whether the closed panel stays. Badges are only ever
// hidden here, so a locked icon keeps the badge it was set up with.
void WeaponsPanel::PutLocks() {
    const bool locked = IsWeaponLock(_seeWeapon);
    Show(_closedPanel.get(), locked);
    if (locked && _openLevel) _openLevel->SetText(std::to_string(_seeWeapon * 4));
    for (int i = 0; i < IconCount(); ++i) {
        engine::RectTransform* icon = _weaponIcons[static_cast<std::size_t>(i)].get();
        if (!icon || IsWeaponLock(i) || icon->transform().children().empty()) continue;
        icon->transform().children().front()->gameObject().SetActive(false);
    }
}

// The first press on an icon brings its tool into view, and a press on the tool already in view
// acts on it. The lock is tested before the coins, so a locked tool is refused without the balance
// flashing.
void WeaponsPanel::SeeSkin(int index) {
    if (index < 0 || index >= IconCount()) return;
    if (index != _seeWeapon) {
        SetSeeWeapon(index);
        UpdateUI();
        return;
    }
    LoaderData* store = SavedData();
    if (!store) return;
    if (IsWeaponLock(_seeWeapon)) return;
    if (!store->IsWeaponOpen(_seeWeapon)) {
        const int price = PriceOf(_seeWeapon);
        // A balance equal to the price is enough: 500 coins buy a tool of 500 and leave 0.
        if (store->Money() < price) {
            FlashRefused(_moneyText.get());
            return;
        }
        store->SetMoney(store->Money() - price);
        store->OpenWeapon(_seeWeapon);
    }
    // Reached by a tool just bought and by one owned before, so UpdateUI then shows either as
    // used.
    store->SetSelectedWeapon(_seeWeapon);
    UpdateUI();
}

void WeaponsPanel::NextSkin(int direction) {
    // Browsing stops at both ends of the row and does not wrap round.
    const int index = _seeWeapon + direction;
    if (index < 0 || index >= IconCount()) return;
    SetSeeWeapon(index);
    UpdateUI();
}

void WeaponsPanel::SelectWeapon() {
    LoaderData* store = SavedData();
    if (!store) return;
    // The selection is stored before the launch panel refreshes, since that refresh goes back to
    // the selected tool.
    store->SetSelectedWeapon(_seeWeapon);
    if (PushPanel* launch = LaunchPanel()) launch->RefreshWeapon();
    store->Save();
    UpdateUI();
}

void WeaponsPanel::Back() {
    if (UI* ui = UI::Instance.get()) ui->CloseWeapons();
    gameObject().SetActive(false);
    // A browsed tool that is not owned gives way to the selected one again.
    if (PushPanel* launch = LaunchPanel()) launch->RefreshWeapon();
}

void WeaponsPanel::Update() {
    // Called even at the ends of the row, so that presses and releases stay paired; a step past
    // the end is then dropped.
    const int direction = _swipe.Update();
    if (direction > 0 && _seeWeapon < IconCount() - 1) {
        SetSeeWeapon(_seeWeapon + 1);
        UpdateUI();
    } else if (direction < 0 && _seeWeapon > 0) {
        SetSeeWeapon(_seeWeapon - 1);
        UpdateUI();
    }
}

// Without this, a press cut off by closing would stay tracked and block the next one.
void WeaponsPanel::OnDisable() { _swipe.Reset(); }

void WeaponsPanel::Fields(engine::FieldVisitor& f) {
    f("_moneyText", _moneyText);
    f("_weaponIcons", _weaponIcons);
    f("_prices", _prices);
    f("_weaponBackground", _weaponBackground);
    f("_price", _price);
    f("_status", _status);
    f("_closedPanel", _closedPanel);
    f("_openLevel", _openLevel);
    f("_seeWeapon", _seeWeapon);
}

}  // namespace game
