#pragma once
// The developer panel (F1 in the window, in every build): add coins, jump to a level (1 to 40),
// choose the money look, open every skin and tool; Apply saves and reloads the level.
#include <string>

#include "platform/engine/Component.h"

namespace game {

class CheatPanel : public engine::Behaviour<CheatPanel> {
public:
    static constexpr const char* kTypeName = "CheatPanel";

    // The inputs, as the panel's fields hold them.
    std::string _addMoney;
    std::string _loadLevel;
    int _moneyAppearence = 0;  // 0 coins, 1 dollars
    bool _openAll = false;

    void Open();
    void Close();
    bool IsOpen() const { return _open; }
    void Apply();
    // Every money icon reads "MoneyType" again.
    void RefreshCoins();

    // A whole number, all of `text` but surrounding blanks; false otherwise.
    static bool ParseInt(const std::string& text, long long& value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Draw();

    bool _open = false;
    int _panel = 0;
};

}  // namespace game
