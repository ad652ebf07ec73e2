/*
 * Draws a small ImGui window of cheats and carries them out on the saved record. The text inputs
 * stay in plain strings and are parsed only when Apply runs, while the money look is stored as
 * soon as it is chosen. Enabling registers a draw callback that stays registered while the window
 * is closed, and the open flag decides whether it draws. Apply changes the record, saves it and
 * then loads the level, in that order, so the load follows the saved values.
 */
#include "audio_fx/CheatPanel.h"

#include <imgui.h>

#include <cctype>
#include <charconv>
#include <climits>

#include "flow/General.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/DevOverlay.h"
#include "platform/storage/PreferenceStore.h"
#include "rewards/CoinChanger.h"
#include "save/LoaderData.h"
#include "save/PreferenceKeys.h"

namespace game {

// Trims blanks, drops one leading plus, which from_chars does not accept, and then requires the
// number to reach the end of the trimmed text. So " +12 " gives 12, while "12a", "+" and a blank
// text are refused. A refused text with no digits, or one out of range, leaves value as it was.
bool CheatPanel::ParseInt(const std::string& text, long long& value) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    if (a == b) return false;
    const char* first = text.data() + a;
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, text.data() + b, value);
    return ec == std::errc() && end == text.data() + b;
}

void CheatPanel::Open() { _open = true; }
void CheatPanel::Close() { _open = false; }

void CheatPanel::Apply() {
    // 1.
    engine::Log::Debug("Applying...");
    LoaderData* store = LoaderData::Instance.get();
    // 2. Coins, kept within what the record holds (never below zero).
    long long n = 0;
    if (store && ParseInt(_addMoney, n)) {
        // Added in the wider type so that the result can be clamped before it is narrowed: 100
        // coins and an input of -250 give 0, and INT_MAX plus 1 stays INT_MAX.
        long long money = static_cast<long long>(store->Money()) + n;
        if (money < 0) money = 0;
        if (money > INT_MAX) money = INT_MAX;
        store->SetMoney(static_cast<int>(money));
    }
    // 3. A level scene: 1 to 40 only.
    if (store && ParseInt(_loadLevel, n) && n >= 1 && n <= General::LEVELS) store->SetLevel(static_cast<int>(n));
    // 4-5.
    engine::PreferenceStore::SetInt(PreferenceKeys::kMoneyType, _moneyAppearence);
    if (store && _openAll) store->OpenAllSkinsAndWeapons();
    // 6.
    if (store) store->Save();
    // Runs even when there is no store; in that case only the money look has been written.
    General::LoadLevel();
}

void CheatPanel::RefreshCoins() { CoinChanger::RefreshAll(); }

void CheatPanel::OnEnable() {
    // The callback holds a Ref and tests it on each call, so a panel that has been destroyed is
    // not drawn through a dangling pointer.
    engine::Ref<CheatPanel> self(this);
    _panel = engine::DevOverlay::AddPanel([self] {
        if (self) self->Draw();
    });
}

void CheatPanel::OnDisable() {
    engine::DevOverlay::RemovePanel(_panel);
    _panel = 0;
}

void CheatPanel::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) _open ? Close() : Open();
}

void CheatPanel::Draw() {
    if (!_open) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Cheats (F1)", &open)) {
        // Zeroed buffers filled to at most 31 characters keep the terminating zero that ImGui
        // needs. The strings are written back only on an edit, so merely showing a longer text
        // does not shorten it.
        char money[32] = {}, level[32] = {};
        _addMoney.copy(money, sizeof money - 1);
        _loadLevel.copy(level, sizeof level - 1);
        if (ImGui::InputText("Add money", money, sizeof money)) _addMoney = money;
        if (ImGui::InputText("Load level", level, sizeof level)) _loadLevel = level;
        const char* looks[] = {"Coins", "Dollars"};
        if (ImGui::Combo("Money look", &_moneyAppearence, looks, 2)) {
            // Stored before the refresh, because the icons read the preference again when they are
            // refreshed.
            engine::PreferenceStore::SetInt(PreferenceKeys::kMoneyType, _moneyAppearence);
            RefreshCoins();
        }
        ImGui::Checkbox("Open all skins and tools", &_openAll);
        if (ImGui::Button("Apply")) Apply();
        ImGui::SameLine();
        if (ImGui::Button("Close")) open = false;
        if (LoaderData* store = LoaderData::Instance.get())
            ImGui::Text("Level %d, coins %d", store->Level(), store->Money());
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window, so
    // it stands outside the if.
    ImGui::End();
    // The window's own close box and the Close button both clear the local flag, so both end here
    // after the window is finished.
    if (!open) Close();
}

void CheatPanel::Fields(engine::FieldVisitor& f) {
    f("_addMoney", _addMoney);
    f("_loadLevel", _loadLevel);
    f("_moneyAppearence", _moneyAppearence);
    f("_openAll", _openAll);
}

}  // namespace game
