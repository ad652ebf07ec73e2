/*
 * Writes the stored coin balance, or 0 while there is no store, into text labels, one at a time or
 * across the scene.
 */
#include "rewards/MoneyRefresher.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "save/LoaderData.h"

namespace game {

void MoneyRefresher::Refresh() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    LoaderData* store = LoaderData::Instance.get();
    label->SetText(std::to_string(store ? store->Money() : 0));
}

void MoneyRefresher::RefreshAll() {
    // Without an engine there is no scene to search.
    if (!engine::Engine::Exists()) return;
    for (MoneyRefresher* r : engine::FindObjectsOfType<MoneyRefresher>(true)) r->Refresh();
}

}  // namespace game
