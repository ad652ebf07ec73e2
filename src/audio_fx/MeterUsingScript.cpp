/*
 * Lets two meter widgets be tried from the keyboard and shows their values in an ImGui window.
 * Both the keys and the drawing depend on the linked cheat panel being open, so without that panel
 * the bench does nothing. The progress bars read the meters at each draw, whereas the label keeps
 * the values from the last press of D.
 */
#include "audio_fx/MeterUsingScript.h"

#include <imgui.h>

#include <sstream>

#include "audio_fx/CheatPanel.h"
#include "platform/input/Input.h"
#include "platform/render/DevOverlay.h"

namespace game {

void MeterUsingScript::OnEnable() {
    // A Ref rather than a bare this, so the callback can tell when the component is gone and skip
    // the drawing.
    engine::Ref<MeterUsingScript> self(this);
    _overlay = engine::DevOverlay::AddPanel([self] {
        if (self) self->Draw();
    });
}

void MeterUsingScript::OnDisable() {
    engine::DevOverlay::RemovePanel(_overlay);
    // Back to the initial value, so the number of a removed panel is not kept.
    _overlay = 0;
}

void MeterUsingScript::Update() {
    // S and D steer: they are the meters' keys only while the panels are open.
    if (!_panel || !_panel->IsOpen()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
        // Each meter is tested on its own, so the bench also works with only one of them set.
        if (engine::Meter* m = curvedMeter.get()) m->Trigger();
        if (engine::Meter* m = straightMeter.get()) m->Trigger();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::D)) {
        std::ostringstream text;
        // A meter that is not set reads as 0, which looks the same in the label as a real value of
        // 0.
        text << "Curved Meter Value: " << (curvedMeter ? curvedMeter->value() : 0) << "\n"
             << "Straight Meter Value: " << (straightMeter ? straightMeter->value() : 0);
        valueDisplayText = text.str();
    }
}

void MeterUsingScript::Draw() {
    if (!_panel || !_panel->IsOpen()) return;
    // The position and size apply only on first use, so a window the user has moved stays where it
    // was put.
    ImGui::SetNextWindowPos(ImVec2(10, 260), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Meters (S, D)")) {
        ImGui::ProgressBar(curvedMeter ? curvedMeter->value() : 0, ImVec2(-1, 0), "curved");
        ImGui::ProgressBar(straightMeter ? straightMeter->value() : 0, ImVec2(-1, 0), "straight");
        ImGui::TextUnformatted(valueDisplayText.c_str());
    }
    // Called whether or not Begin returned true, as ImGui requires for a collapsed window.
    ImGui::End();
}

void MeterUsingScript::Fields(engine::FieldVisitor& f) {
    f("curvedMeter", curvedMeter);
    f("straightMeter", straightMeter);
    f("valueDisplayText", valueDisplayText);
    f("_panel", _panel);
}

}  // namespace game
