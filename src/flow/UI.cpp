#include "flow/UI.h"

namespace game {

void UI::Awake() { Instance = this; }

void UI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UI::SetSpeedometer(float speed, float fraction) {
    _speed = speed;
    _fraction = fraction;
}

void UI::OpenRevivalScreen() { ++_revivalOpenings; }
void UI::ShowGamePanel() { ++_gamePanelShowings; }
void UI::OpenFinishPanel() { ++_finishOpenings; }

}  // namespace game
