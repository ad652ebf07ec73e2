#pragma once
// Switches a money icon between its coin look and its dollar look by the preference "MoneyType"
// (0 coins, 1 dollars; any other value leaves both looks as they are).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

class CoinChanger : public engine::Behaviour<CoinChanger> {
public:
    static constexpr const char* kTypeName = "CoinChanger";

    engine::Ref<engine::GameObject> _coin, _dollars;

    void Refresh();
    // Every CoinChanger of the scene reads the preference again.
    static void RefreshAll();

    void Start() override { Refresh(); }
    void Fields(engine::FieldVisitor& f) override {
        f("_coin", _coin);
        f("_dollars", _dollars);
    }
};

}  // namespace game
