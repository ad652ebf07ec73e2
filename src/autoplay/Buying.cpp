// Buying: with coins for them, the bot buys and wears the cheapest piece it can reach in the shop
// and then buys and selects a launch tool, pressing what the panels show (arrows, part buttons,
// the tools' action button), and pictures both panels afterwards.
#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <string>

#include "autoplay/ScreenQuery.h"
#include "content/panels/ShopPanels.h"
#include "flow/UI.h"
#include "platform/engine/Log.h"
#include "rewards/BonusLevelTutorial.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"

using namespace autoplay;
using engine::GameObject;

namespace {
// A panel the bot cannot get through gives way after this many frames.
constexpr long kGiveUpFrames = 900;
}  // namespace

// Makes one choice per Progress: the flag goes up before the lookups, so a missing store or shop
// is not tried again. Whatever is not chosen stays at -1, and BuyInShop and BuyTool then return
// false at once.
void AutoplayBot::DecideShopping() {
    if (progress_.shoppingDecided) return;
    progress_.shoppingDecided = true;
    game::LoaderData* store = LoaderData();
    game::UI* ui = game::UI::Instance.get();
    game::Shop* shop = ui ? ui->SkinShop() : nullptr;
    if (!store || !shop) return;
    int money = store->Money();
    // The cheapest piece on sale, the first skin first on a tie.
    int best = -1;
    // Both bounds are needed, because a skin must have an icon in the panel as well as an entry in
    // SkinParts().
    for (int s = 0; s < shop->IconCount() && s < shop->Count(); ++s) {
        if (game::Shop::IsSkinLock(s)) continue;
        for (int p : content::ShopPartOrder()) {
            if (store->IsSkinOpen(s, p)) continue;
            const int price = shop->SkinParts()[static_cast<std::size_t>(s)].GetPartByIndex(p).price;
            // Only a strictly lower price replaces the choice. With 500 coins and prices 300, 200,
            // 200 in order, the first 200 is kept and the second is passed over.
            if (price > money || (best >= 0 && price >= best)) continue;
            best = price;
            progress_.pieceSkin = s;
            progress_.piecePart = p;
        }
    }
    // best is still -1 when no piece was found, and subtracting that would add a coin. With 500
    // coins and a piece at 200, the tools are judged against 300.
    if (best > 0) money -= best;
    // Then the first tool on sale that the rest pays for.
    if (game::WeaponsPanel* weapons = ui->WeaponsPanel())
        for (int t = 0; t < weapons->IconCount(); ++t) {
            if (store->IsWeaponOpen(t) || weapons->IsWeaponLock(t)) continue;
            // The price list may be shorter than the row of icons, so the index is checked before
            // it is read. The loop stops at the first tool that fits, not the cheapest.
            if (t >= static_cast<int>(weapons->_prices.size()) || weapons->_prices[static_cast<std::size_t>(t)] > money)
                continue;
            progress_.tool = t;
            break;
        }
}

// True means the purchase still needs the panel this frame; false means there is nothing left to
// do for the piece. It is called again frame after frame, and its state lives in progress_.
bool AutoplayBot::BuyInShop() {
    if (progress_.pieceSkin < 0 || progress_.pieceBought) return false;
    game::UI* ui = game::UI::Instance.get();
    game::Shop* shop = ui ? ui->SkinShop() : nullptr;
    game::LoaderData* store = LoaderData();
    if (!shop || !store) return false;
    const int s = progress_.pieceSkin, p = progress_.piecePart;
    GameObject* panel = &shop->gameObject();
    // piecePressed tells a piece the bot paid for from one that came by another way; only the
    // former is entered in run_.bought.
    if (store->IsSkinOpen(s, p) && !progress_.piecePressed) {
        // Owned meanwhile (a reward brought it): nothing to buy after all.
        progress_.pieceBought = true;
        return false;
    }
    if (store->IsSkinOpen(s, p)) {
        // Bought: once the preview wears it, a picture; then the shop's own routine leaves.
        if (progress_.boughtFrame == 0) {
            // Zero marks a purchase not yet noted, so the piece is recorded once although this
            // branch runs for many frames. If it is noted at frame 1000, the method holds the
            // panel until frame 1020.
            progress_.boughtFrame = frame_;
            run_.bought.emplace_back(s, p);
        }
        if (frame_ - progress_.boughtFrame < 20) return true;
        if (options_.pictures && !progress_.wornPictured) {
            Picture("shop-worn", FindChild(panel, "Part" + std::to_string(p)));
            progress_.wornPictured = true;
            Wait(10);
            return true;
        }
        progress_.pieceBought = true;
        return false;
    }
    if (frame_ - viewSince_ > kGiveUpFrames) {
        engine::Log::Debug("Autoplay: could not buy part ", p, " of skin ", s, "; leaving the shop");
        // Here pieceBought means the bot is done with the piece, not that it owns it; run_.bought
        // gets no entry.
        progress_.pieceBought = true;
        return false;
    }
    if (!Ready()) return true;
    const int seen = shop->SeenSkin();
    // The direction is worked out afresh from the skin in view before each press. With skin 1 in
    // view and skin 3 wanted it presses RightArrow, and the part button is tried only once both
    // match.
    const char* press = seen < s ? "RightArrow" : seen > s ? "LeftArrow" : nullptr;
    if (press) TapElement(FindChild(panel, press));
    else if (TapElement(FindChild(panel, "Part" + std::to_string(p)))) progress_.piecePressed = true;
    Wait(Reaction());
    return true;
}

// Follows the same true and false convention as BuyInShop. While the weapons panel is not shown it
// returns false without setting toolBought, so the tool can still be bought later.
bool AutoplayBot::BuyTool() {
    if (progress_.tool < 0 || progress_.toolBought) return false;
    game::UI* ui = game::UI::Instance.get();
    game::WeaponsPanel* weapons = ui ? ui->WeaponsPanel() : nullptr;
    game::LoaderData* store = LoaderData();
    if (!weapons || !store || !Shown(ui->Weapons())) return false;
    const int t = progress_.tool;
    GameObject* panel = &weapons->gameObject();
    // The toolPressed test matters between buying and selecting: a tool the bot has pressed for,
    // open but not yet selected, must go on to another ActionButton press below.
    if (store->IsWeaponOpen(t) && !progress_.toolPressed && store->SelectedWeapon() != t) {
        progress_.toolBought = true;  // owned meanwhile
        return false;
    }
    if (store->IsWeaponOpen(t) && store->SelectedWeapon() == t) {
        // This branch can run for several frames while the picture is pending, so the list is
        // searched first to keep the tool from being entered twice. The -1 marks the entry as a
        // tool rather than a skin piece.
        if (progress_.toolPressed && std::none_of(run_.bought.begin(), run_.bought.end(),
                                                       [&](const auto& b) { return b.first < 0 && b.second == t; }))
            run_.bought.emplace_back(-1, t);
        if (options_.pictures && !progress_.weaponsPictured) {
            if (frame_ - viewSince_ < 20) return true;
            Picture("weapons", FindChild(panel, "ActionButton"));
            progress_.weaponsPictured = true;
            Wait(10);
            return true;
        }
        progress_.toolBought = true;
        return false;
    }
    if (frame_ - viewSince_ > kGiveUpFrames) {
        engine::Log::Debug("Autoplay: could not buy launch tool ", t, "; leaving the tools");
        progress_.toolBought = true;
        return false;
    }
    if (!Ready()) return true;
    const int seen = weapons->SeenWeapon();
    const char* press = seen < t ? "RightArrow" : seen > t ? "LeftArrow" : "ActionButton";
    // An arrow press must not count, so toolPressed needs both a landed tap and the wanted tool in
    // view.
    if (TapElement(FindChild(panel, press)) && seen == t) progress_.toolPressed = true;
    Wait(Reaction());
    return true;
}

// Returns true as long as the tutorial is active, which makes Flight return before it steers. The
// stuck and height marks are reset each frame so that time spent here does not count towards them.
bool AutoplayBot::BonusTutorialTap() {
    game::BonusLevelTutorial* tutorial = bonusTutorial_.get();
    if (!tutorial || !tutorial->Active()) return false;
    progress_.stuckSince = -1;
    progress_.heightFrame = frame_;
    // A held finger is lifted first and the tap follows after a reaction delay, so the tutorial
    // gets a new touch.
    if (held_) {
        Release();
        Wait(Reaction());
        return true;
    }
    if (tutorial->Accepting() && Ready()) {
        Tap(JoystickPoint());
        Wait(Reaction());
    }
    return true;
}
