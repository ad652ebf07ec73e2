/*
 * Applies the stored money preference to the two optional icon objects, and RefreshAll repeats
 * this when the preference changes.
 */
#include "rewards/CoinChanger.h"

#include "platform/engine/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "save/PreferenceKeys.h"

namespace game {

void CoinChanger::Refresh() {
    // An unset preference reads as 0, so the coin look is the default.
    const int type = engine::PreferenceStore::GetInt(PreferenceKeys::kMoneyType, 0);
    if (type != 0 && type != 1) return;
    if (engine::GameObject* coin = _coin.get()) coin->SetActive(type == 0);
    if (engine::GameObject* dollars = _dollars.get()) dollars->SetActive(type == 1);
}

void CoinChanger::RefreshAll() {
    if (!engine::Engine::Exists()) return;
    for (CoinChanger* c : engine::FindObjectsOfType<CoinChanger>(true)) c->Refresh();
}

}  // namespace game
