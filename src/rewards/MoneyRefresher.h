#pragma once
// Fills the text label on its own object with the coin balance on its first frame; Refresh shows
// it again after the balance changed.
#include "platform/engine/Component.h"

namespace game {

class MoneyRefresher : public engine::Behaviour<MoneyRefresher> {
public:
    static constexpr const char* kTypeName = "MoneyRefresher";

    void Refresh();
    // Every MoneyRefresher of the scene shows the balance again.
    static void RefreshAll();

    void Start() override { Refresh(); }
};

}  // namespace game
