/*
 * Leads from the end of a run to the next scene: Open may wait for the rating question,
 * StartOpening settles the candidate part and starts Opening, and BeginPayout starts LoadDelay,
 * which pays the coins and leads on to NextLevel. Presses and advertisement answers can come late
 * or twice, so _opened, _paying and _handedOver each let their stage begin once and are not
 * cleared again. _addCoins carries the reward from Opening, through a possible doubling, to the
 * payout. Money, level, owned parts and the candidate live in LoaderData, which InterstitialReward
 * uses as well.
 */
#include "rewards/FinishPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio_fx/AudioManager.h"
#include "flow/CameraFollow.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tweens.h"
#include "rewards/EulerRotater.h"
#include "rewards/LotteryBar.h"
#include "rewards/PriorityPicks.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "rewards/Widgets.h"
#include "rewards/WorldObjectToScreen.h"
#include "save/BodyPartIndex.h"
#include "save/SkinName.h"
#include "save/LoaderData.h"
#include "services/RateUsController.h"
#include "shop/Shop.h"

namespace game {

namespace {

// The division finds the start of the group: level 5 gives 3, and 3 + 3 = 6 is not 5; level 6
// gives 6 and matches. From level 1 up this equals level % 3 == 0, the test used elsewhere in the
// panel.
bool LastOfGroup(int level) { return level == ((level - 1) / 3) * 3 + 3; }

}  // namespace

void FinishPanel::Awake() {
    _markerNumbers.reserve(3);
    _markerSprites.reserve(3);
    // Room for each pair of skin and part, so that filling the list in CreatePart need not
    // allocate while the panel opens.
    _picks.Reserve(static_cast<std::size_t>(kSkinCount * kBodyPartCount));
    // The callbacks hold this reference and test it before use, so an answer that finds it empty
    // is dropped.
    engine::Ref<FinishPanel> self(this);
    if (_doubleRewardedButton) {
        _doubleRewardedButton->SetResultCallback([self](bool success) {
            if (self) self->DoubleRewarded(success);
        });
        // The arrow holds still from the press until the advertisement's answer: a success pays
        // what the player saw, a failure starts the swing again.
        _doubleRewardedButton->AddPressListener([self] {
            if (self && self->_lotteryBar) self->_lotteryBar->Stop();
        });
    }
    // A failed answer leaves the full-screen offer as it is, because GetSkin returns before it
    // closes anything.
    if (_openSkinPartRewardedButton)
        _openSkinPartRewardedButton->SetResultCallback([self](bool success) {
            if (self) self->GetSkin(success);
        });
    // The click needs no check of its own, since BeginPayout ignores presses once a payout has
    // begun.
    widgets::AddClick(_nextButton.get(), [self] {
        if (self) self->TryLoadNextLevel();
    });
    // The bonus button answers both ways, bound now: a press loads the free bonus while the button
    // shows no advertisement (Start decides), an advertisement's success the paid one.
    if (_bonusRewardedButton) {
        _bonusRewardedButton->AddClickListener([self] {
            if (self) self->LoadFreeBonusLevel();
        });
        _bonusRewardedButton->SetResultCallback([self](bool success) {
            if (self) self->LoadBonusLevel(success);
        });
    }
}

void FinishPanel::Start() {
    // Without the free bonus taken, the bonus button loads it without an advertisement.
    LoaderData* store = LoaderData::Instance.get();
    // A missing store counts as the free bonus not taken.
    const bool freeBonusTaken = store && store->FreeBonusTaken();
    if (!_bonusRewardedButton || freeBonusTaken) return;
    _bonusRewardedButton->SetAdEnabled(false);
    widgets::SetActive(_bonusVideoIcon.get(), false);
    if (_bonusText) _bonusText->transform().SetLocalPosition({0, 0, 0});
}

bool FinishPanel::isBonusLevel() const {
    // Without an engine there is no scene to ask, so the level counts as an ordinary one.
    if (!engine::Engine::Exists()) return false;
    std::string name = engine::Engine::Current().activeScene().name;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // outside ASCII, hence the unsigned char parameter. A scene "BonusLevel" becomes "bonuslevel"
    // and matches.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("bonus") != std::string::npos;
}

void FinishPanel::Open() {
    LoaderData* store = LoaderData::Instance.get();
    // The rating question can come only on levels divisible by 3. If it is not shown, or there is
    // no controller, the panel opens at once.
    if (store && store->Level() % 3 == 0) {
        if (auto* rateUs = GetComponentInParent<RateUsController>()) {
            if (rateUs->ShowRateUs(this, 0, false, 0)) return;  // the controller opens us after the answer
        } else {
            engine::Log::Warn("FinishPanel: no RateUsController among the parents");
        }
    }
    StartOpening();
}

void FinishPanel::StartOpening() {
    // One opening per level: a second would start a second reward sequence and lottery.
    if (_opened) return;
    _opened = true;
    gameObject().SetActive(true);
    // Has to run before Opening, which reads the candidate part settled here back from the store
    // to decide on the bonus offer.
    Refresh();
    StartRoutine(Opening());
}

// The string is kept besides being drawn, so MoneyText can answer even when no label is set.
// Without a store it is 0.
void FinishPanel::ShowMoney() {
    LoaderData* store = LoaderData::Instance.get();
    _moneyTextShown = std::to_string(store ? store->Money() : 0);
    widgets::SetText(_moneyText.get(), _moneyTextShown);
}

void FinishPanel::ShowAddCoins() {
    _addCoinsTextShown = "TAKE " + std::to_string(_addCoins);
    widgets::SetText(_addCoinsText.get(), _addCoinsTextShown);
}

void FinishPanel::Refresh() {
    ShowMoney();
    LoaderData* store = LoaderData::Instance.get();
    const int level = store ? store->Level() : 1;
    // Number before the group's first level: levels 4, 5 and 6 all give 3, so the markers read 4,
    // 5 and 6.
    const int g = ((level - 1) / 3) * 3;
    _markerNumbers.clear();
    _markerSprites.clear();
    engine::GameObject* markers[3] = {_level1.get(), _level2.get(), _level3.get()};
    for (int i = 0; i < 3; ++i) {
        const int number = g + 1 + i;
        // The level just played already counts as complete. On level 4 the markers 4, 5 and 6 are
        // complete, next and closed; on level 6 all three are complete, as 7 belongs to the next
        // group.
        const std::string& sprite = number == level + 1 ? _levelNextSprite
                                    : number < level + 1 ? _levelCompleteSprite
                                                         : _levelClosedSprite;
        _markerNumbers.push_back(number);
        _markerSprites.push_back(sprite);
        widgets::SetText(markers[i], std::to_string(number));
        widgets::SetSprite(markers[i], sprite);
    }
    CreatePart();
}

// Settles the part the player works towards. The stored candidate is kept from level to level
// while it may stay; otherwise a new one is drawn and stored, so that Opening, GetSkin and
// InterstitialReward read the same choice.
void FinishPanel::CreatePart() {
    LoaderData* store = LoaderData::Instance.get();
    Shop* catalogue = Shop::Find();
    if (!store || !catalogue) {
        engine::Log::Warn("FinishPanel: no progression store or skin catalogue; no part is shown");
        return;
    }
    const PartInfo stored = store->RandomSelectedPart();
    const PartInfo inter = store->InterPart();
    // A stored candidate outside the catalogue or on a foot or hand (a damaged record) is drawn
    // again like any other that may not stay.
    const bool valid = stored.skinIndex >= 1 && stored.skinIndex < catalogue->Count() &&
                       stored.partIndex >= 0 && stored.partIndex < kBodyPartCount && !IsFollowerPart(stored.partIndex);
    // The valid test comes first, so the store is not asked about indices outside the catalogue.
    // On a level divisible by 3 the candidate is drawn again even if it could still be won, and
    // the new one is what the end of the group offers.
    const bool stays = valid && !store->IsSkinOpen(stored.skinIndex, stored.partIndex) && store->Level() % 3 != 0 &&
                       !(stored == inter);
    if (!stays) {
        PriorityPicks& picks = _picks;
        picks.Clear();
        const auto& skins = store->AllSkins();
        // Starts at 1 because skin 0 is no candidate; GetSkin reads index 0 as no part.
        for (int s = 1; s < catalogue->Count(); ++s) {
            // The Contains test protects the index into skins below, for a catalogue skin that the
            // store does not hold.
            if (Shop::IsSkinLock(s) || !skins.Contains(s)) continue;
            const SkinParts& record = catalogue->SkinParts()[static_cast<std::size_t>(s)];
            const int parts = static_cast<int>(skins[static_cast<std::size_t>(s)].parts.size());
            for (int p = 0; p < parts; ++p) {
                // The part InterstitialReward is working towards is left out, so the two rewards
                // do not promise the same piece.
                if (IsFollowerPart(p) || store->IsSkinOpen(s, p) || PartInfo{s, p} == inter) continue;
                picks.Offer({s, p}, record.GetPartByIndex(p).priority);
            }
        }
        // Nothing is left to draw, so the background of the part goes and the next-level panel
        // moves. If the interstitial part is still to be won, the method ends here and the stored
        // candidate stays untouched.
        if (picks.List().empty()) {
            widgets::SetActive(_partShowBackground.get(), false);
            _nextLevelPanelX = 155;
            widgets::SetAnchoredX(_nextLevelPanel.get(), 155);
            if (!store->IsSkinOpen(inter.skinIndex, inter.partIndex)) return;
            // An owned part as candidate is harmless to the later steps: ShowCandidate hides its
            // model, and Opening makes no bonus offer for it.
            picks.Offer(inter, 0);  // the only one
        }
        store->SetRandomSelectedPart(picks.Draw());
    }
    ShowCandidate(store->RandomSelectedPart());
}

void FinishPanel::ShowCandidate(PartInfo part) {
    Shop* catalogue = Shop::Find();
    const SkinParts* record = catalogue ? catalogue->Skin(part.skinIndex) : nullptr;
    engine::GameObject* prefab = record ? record->GetPartByIndex(part.partIndex).prefab.get() : nullptr;
    // A part without a record, a model or a place only costs the display; the rest of the panel
    // goes on.
    if (!prefab || !_partShowPoint) {
        engine::Log::Warn("FinishPanel: no model for part ", part.partIndex, " of skin ", part.skinIndex);
        return;
    }
    engine::GameObject& model = _model.Show(*prefab, _partShowPoint->position());
    engine::Transform& t = model.transform();
    // The turn has to come before the offset, because forward points to the camera only after
    // LookAt. The step of 0.1 along it then brings the model nearer to the viewer, and the pin
    // gets the same offset.
    if (General::Instance && General::Instance->Camera) t.LookAt(General::Instance->Camera->transform().position());
    t.SetLocalScale(engine::Vector3(_scale));
    // 120 degrees per second about the y axis is one full turn in 3 seconds.
    if (auto* rotater = model.GetComponent<EulerRotater>()) rotater->SetSpeed({0, 120, 0});
    const engine::Vector3 offset = t.forward() * 0.1f;
    t.SetPosition(t.position() + offset);
    ShownPartModel::Pin(model).Init(_partShowPoint.get(), offset);
    LoaderData* store = LoaderData::Instance.get();
    // CreatePart passes an owned part only as its fallback, when nothing else is left; its model
    // is made like the others and hidden here.
    if (store && store->IsSkinOpen(part.skinIndex, part.partIndex)) _model.Hide();
}

// Works out the reward and reveals the ways on. Nothing is added to the money yet; that waits for
// LoadDelay.
engine::Routine FinishPanel::Opening() {
    // 1. A moment for the panel to settle.
    co_await engine::Wait(1);
    // 2. The reward of the run.
    ShowMoney();
    LoaderData* store = LoaderData::Instance.get();
    // The counter counts intact parts; the run pays for the broken ones (a bonus level for all).
    int broken = 0;
    if (UI::Instance && UI::Instance->UIBody) {
        const UIBody& body = *UI::Instance->UIBody;
        // With MaxCount 12 and Count 5, an ordinary level pays for 7 parts and a bonus level for
        // 12.
        broken = isBonusLevel() ? body.MaxCount() : body.MaxCount() - body.Count();
    }
    // Without a finish point both factors stay 1. Without General the price stays 0, and so does
    // the reward.
    int multiply = 1, multiplyCircle = 1;
    float armorPrice = 0;
    if (General::Instance) {
        armorPrice = General::Instance->ArmorPrice;
        if (General::Instance->FinishPoint) {
            multiply = General::Instance->FinishPoint->Multiply();
            multiplyCircle = General::Instance->FinishPoint->MultiplyCircle();
        }
    }
    // Rounded down to whole coins: price 1.5, 7 broken parts and factors of 1 give 10.5, paid as
    // 10; with a multiplier of 2 it is 1.5 * 14 = 21.
    _addCoins = static_cast<int>(std::floor(armorPrice * static_cast<float>(broken * multiply * multiplyCircle)));
    ShowAddCoins();
    if (store) store->Save();
    // 3. The bonus offer at the end of a group.
    const PartInfo candidate = store ? store->RandomSelectedPart() : PartInfo{};
    // Besides the end of a group, the offer needs a candidate that is still to be won, and a bonus
    // level does not lead to another one.
    const bool offer = store && store->Level() % 3 == 0 && !isBonusLevel() && candidate.skinIndex >= 1 &&
                       !store->IsSkinOpen(candidate.skinIndex, candidate.partIndex);
    if (offer) {
        widgets::SetActive(_bonusBG.get(), true);
        // Ending here skips the step that shows the next button. Once the free bonus has been
        // taken, the routine goes on and that button appears along with the offer.
        if (!store->FreeBonusTaken()) co_return;  // the free bonus button is the way on
    } else {
        // 4. Doubling through the advertisement and the lottery.
        if (_doubleRewardedButton) _doubleRewardedButton->gameObject().SetActive(true);
        engine::GameObject* label = _doubleRewardedButton ? &_doubleRewardedButton->gameObject() : nullptr;
        // The bar starts from the plain reward; what it makes of it is read back through WinMoney
        // in DoubleRewarded.
        if (_lotteryBar) _lotteryBar->Activate(_addCoins, label);
    }
    // 5. The way on.
    co_await engine::Wait(0.1f);
    widgets::SetActive(_nextButton.get(), true);
}

void FinishPanel::DoubleRewarded(bool success) {
    // LoadDelay copies the sum when it starts, so a later change would show an amount that is not
    // the one paid.
    if (_paying || _handedOver) {
        engine::Log::Debug("FinishPanel: doubling answered after the payout began; ignored");
        return;
    }
    engine::GameObject* label = _doubleRewardedButton ? &_doubleRewardedButton->gameObject() : nullptr;
    if (!success) {
        // _addCoins is still the plain reward here, so the new swing starts from the same amount.
        if (_lotteryBar) _lotteryBar->Activate(_addCoins, label);
        return;
    }
    if (_doubleRewardedButton) _doubleRewardedButton->gameObject().SetActive(false);
    // The bar's amount replaces the reward and is not added to it. The money itself changes only
    // in the payout.
    if (_lotteryBar) _addCoins = _lotteryBar->WinMoney();
    ShowAddCoins();
    ShowMoney();
    if (LoaderData::Instance) LoaderData::Instance->Save();
}

void FinishPanel::LoadFreeBonusLevel() {
    if (_paying || _handedOver) return;
    _bonus = true;
    if (LoaderData* store = LoaderData::Instance.get()) {
        store->SetFreeBonusTaken(true);
        store->SetInterProtection(true);
    }
    _loadBonusLevel = true;
    BeginPayout();
}

void FinishPanel::LoadBonusLevel(bool success) {
    // A failed advertisement changes nothing, so the other ways on remain open.
    if (!success || _paying || _handedOver) return;
    _bonus = true;
    _loadBonusLevel = true;
    BeginPayout();
}

void FinishPanel::TryLoadNextLevel() { BeginPayout(); }

void FinishPanel::BeginPayout() {
    // One payout per level: a second press of next (or the bonus button) while the coins fly would
    // pay the reward twice.
    if (_paying || _handedOver) return;
    _paying = true;
    // The doubling is over once the coins fly.
    if (_lotteryBar) _lotteryBar->Stop();
    StartRoutine(LoadDelay());
}

void FinishPanel::PrepareCoins() {
    // A filled list means the coins were made already, so a repeated call makes no second set.
    if (!_coin || !_readyCoins.empty()) return;
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::GameObject& coin = engine::Instantiate(*_coin, &transform());
        coin.SetActive(false);
        _readyCoins.emplace_back(&coin);
    }
}

void FinishPanel::PrepareAhead() {
    PrepareCoins();
    _model.Prepare();
    if (SkinOfPartShowerPanel* showcase = _skinOfPartShower.get()) showcase->PrepareModel();
}

engine::Routine FinishPanel::LoadDelay() {
    // Copied once, so each coin pays from the same sum. The 10 in the divisions below must match
    // kFlyingCoins: for 137, ten coins pay 13 each, 130 in all, and the remainder of 7 completes
    // it.
    const int sum = _addCoins;
    // 1. Ten coins fly to the money counter, each paying a tenth.
    for (int i = 0; i < kFlyingCoins; ++i) {
        if (_coin && _nextButton) {
            const engine::Vector3 from = _nextButton->transform().position();
            // There may be fewer prepared coins than needed, or none; a missing one is made on the
            // spot below.
            engine::GameObject* coin = i < static_cast<int>(_readyCoins.size()) ? _readyCoins[static_cast<std::size_t>(i)].get() : nullptr;
            if (coin) {
                // Placed as instantiating it there would.
                coin->transform().SetPosition(from);
                coin->transform().SetRotation(engine::math::Identity());
                coin->SetActive(true);
            } else {
                coin = &engine::Instantiate(*_coin, from, engine::math::Identity(), &transform());
            }
            // The flight and the delay before destruction are both 0.5 seconds, so a coin goes as
            // it arrives.
            if (_moneyIcon) engine::Tweens::Move(coin->transform(), _moneyIcon->transform().position(), 0.5f);
            engine::Destroy(*coin, 0.5f);
        }
        if (General::Instance) General::Instance->PlayVibration();
        if (AudioManager::Instance) AudioManager::Instance->Play(AudioManager::SoundTypes::MoneyGetting);
        // The steps overlap: the next coin starts after 0.1 seconds while earlier ones still fly.
        co_await engine::Wait(0.1f);
        if (LoaderData* store = LoaderData::Instance.get()) store->SetMoney(store->Money() + sum / 10);
        _coinsPaid += sum / 10;
        ShowMoney();
    }
    // 2. The remainder, so the coins added are the reward exactly.
    if (LoaderData* store = LoaderData::Instance.get()) store->SetMoney(store->Money() + sum % 10);
    _coinsPaid += sum % 10;
    ShowMoney();
    // The last coin set off 0.1 seconds ago, so this wait lets it land before the panel moves on.
    // The whole payout takes about 10 * 0.1 + 0.5 = 1.5 seconds.
    co_await engine::Wait(0.5f);
    // 3. On to the bonus level, the part offer or the next level.
    widgets::SetActive(_bonusBG.get(), false);
    const int level = LoaderData::Instance ? LoaderData::Instance->Level() : 1;
    // The bonus test comes first because the bonus is offered on the last level of a group, where
    // LastOfGroup holds too; a chosen bonus thus skips the full-screen part offer.
    if (_bonus) NextLevel(true);
    else if (LastOfGroup(level)) ShowSkinFullScreen();
    else NextLevel(_loadBonusLevel);
}

void FinishPanel::ShowSkinFullScreen() {
    _model.Hide();
    if (_lotteryBar) _lotteryBar->gameObject().SetActive(false);
    // Without a showcase no answer could come, so the panel goes on by itself. With one, the
    // hand-over waits for GetSkin or CloseSkinPanel.
    if (!_skinOfPartShower) {
        engine::Log::Warn("FinishPanel: no skin showcase; going on");
        CloseSkinPanel();
        return;
    }
    _skinOfPartShower->Show();
}

void FinishPanel::GetSkin(bool success) {
    if (!success || _handedOver) return;
    if (LoaderData* store = LoaderData::Instance.get()) {
        const PartInfo part = store->RandomSelectedPart();
        // Index 0 means there is no candidate; then nothing is granted and the panel just goes on.
        if (part.skinIndex != 0) {
            store->OpenSkin(part.skinIndex, part.partIndex);
            auto& selected = store->SelectedSkin().selectedParts;
            // Puts the new part on at once. The Contains test keeps a slot missing from the
            // selection from being indexed.
            if (selected.Contains(part.partIndex)) selected[static_cast<std::size_t>(part.partIndex)] = part.skinIndex;
            store->Save();
        }
    }
    CloseSkinPanel();
}

void FinishPanel::CloseSkinPanel() {
    if (_skinOfPartShower) _skinOfPartShower->Close();
    NextLevel(_loadBonusLevel);
}

void FinishPanel::NextLevel(bool loadBonusLevel) {
    if (_handedOver) return;  // a late advertisement answer must not load a second scene
    // Set before the UI is called, so a call that comes back from there stops at the guard above.
    _handedOver = true;
    _handedOverBonus = loadBonusLevel;
    if (UI* ui = UI::Instance.get()) ui->NextLevel(loadBonusLevel);
    else engine::Log::Warn("FinishPanel: no UI controller to load the next scene");
}

// The shown and the kept model live inside _model but are visited under keys of their own.
void FinishPanel::Fields(engine::FieldVisitor& f) {
    f("_bonusBG", _bonusBG);
    f("_coin", _coin);
    f("_lotteryBar", _lotteryBar);
    f("_skinOfPartShower", _skinOfPartShower);
    f("_addCoinsText", _addCoinsText);
    f("_moneyText", _moneyText);
    f("_moneyIcon", _moneyIcon);
    f("_nextButton", _nextButton);
    f("_doubleRewardedButton", _doubleRewardedButton);
    f("_bonusRewardedButton", _bonusRewardedButton);
    f("_openSkinPartRewardedButton", _openSkinPartRewardedButton);
    f("_nextLevelPanel", _nextLevelPanel);
    f("_level1", _level1);
    f("_level2", _level2);
    f("_level3", _level3);
    f("_levelClosedSprite", _levelClosedSprite);
    f("_levelCompleteSprite", _levelCompleteSprite);
    f("_levelNextSprite", _levelNextSprite);
    f("_partShowBackground", _partShowBackground);
    f("_partShowPoint", _partShowPoint);
    f("_scale", _scale);
    f("_bonusText", _bonusText);
    f("_bonusVideoIcon", _bonusVideoIcon);
    f("_instateSkinPart", _model.ShownRef());
    f("_keptSkinPart", _model.KeptRef());
}

}  // namespace game
