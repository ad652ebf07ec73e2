/*
 * Copies the player's pose and looks, part by part, onto a separate display figure while a timed
 * routine keeps the camera and picture on. Initialize has to run first, as it fills the two lists
 * that UpdateFigure reads by the same index as the figure's own parts. Show then starts the
 * routine, which refreshes figure and picture every frame until its time is used up.
 */
#include "flow/BreakShower.h"

#include <algorithm>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/BreakShowerOnUI.h"
#include "flow/General.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

void BreakShower::Initialize() {
    ++_initializations;
    // Cleared before the player is looked up, so without one both lists stay empty and
    // UpdateFigure has nothing to copy.
    _playerBounds.clear();
    _playerParts.clear();
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    if (!parts) return;
    for (PartOfBody* part : parts->Parts()) {
        // A null part still takes a place in both lists; skipping it would shift every later part
        // onto the wrong piece of the figure.
        _playerBounds.emplace_back(part ? &part->transform() : nullptr);
        _playerParts.emplace_back(part);
    }
    // Room for the materials of either look a figure's part may wear, so the close-up copies them in place.
    const std::size_t n = std::min(_bounds.size(), _playerParts.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* figure = _bounds[i].get();
        PartOfBody* part = _playerParts[i].get();
        auto* renderer = figure ? figure->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer || !part) continue;
        for (engine::SkinnedMeshRenderer* look : {part->SkinnedRenderer.get(), part->SkeletionskinnedRenderer.get()})
            if (look) renderer->sharedMaterials.reserve(look->sharedMaterials.size());
    }
}

// The object is activated before the routine starts on it. A routine still running is stopped
// first, or its older countdown would switch the display off in the middle of the new close-up.
void BreakShower::Show(engine::Transform* bound, float time) {
    ++_shows;
    gameObject().SetActive(true);
    _showBound = bound;
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(Showing(time));
}

engine::Routine BreakShower::Showing(float time) {
    // 1. One frame for the figure's first pose.
    co_await engine::NextFrame();
    // 2. Camera and picture on.
    SetDisplay(true);
    // 3. Follow the character's pose for `time` seconds of game time.
    while (time > 0) {
        // The wait comes before the subtraction, so each pass takes off the time of the frame just
        // begun. With 0.05 seconds and frames of 0.02 the rest goes 0.03, 0.01, -0.01: three
        // updates.
        co_await engine::NextFrame();
        time -= engine::Time::deltaTime();
        UpdateFigure();
        if (BreakShowerOnUI* picture = _breakShowerOnUI.get()) picture->UpdateTexture();
    }
    // 4. Off again.
    SetDisplay(false);
    // Forgets the finished routine, so that the next Show doesn't try to stop it.
    _routine = {};
}

void BreakShower::SetDisplay(bool on) {
    _showing = on;
    if (engine::GameObject* cam = _breakCam.get()) cam->SetActive(on);
    if (BreakShowerOnUI* picture = _breakShowerOnUI.get()) picture->SetVisible(on);
}

void BreakShower::UpdateFigure() {
    engine::Transform* shown = _showBound.get();
    if (!shown) return;
    // Subtracting this offset moves the whole pose so that the shown part lands on this object.
    // With the part at (5, 2, 0) and this object at (900, 900, 900) the offset is (-895, -898,
    // -900), and a part at (5, 3, 0) goes to (900, 901, 900).
    const engine::Vector3 o = shown->position() - transform().position();
    // The figure may not be longer than the player's part list.
    const std::size_t n = std::min(_bounds.size(), _playerBounds.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* figure = _bounds[i].get();
        engine::Transform* source = _playerBounds[i].get();
        if (!figure || !source) continue;
        figure->SetPositionAndRotation(source->position() - o, source->rotation());
        // The figure wears what the part shows now: its skin piece, or its skeleton once broken.
        PartOfBody* part = i < _playerParts.size() ? _playerParts[i].get() : nullptr;
        engine::SkinnedMeshRenderer* look = part ? part->CurrentRenderer() : nullptr;
        auto* filter = figure->gameObject().GetComponent<engine::MeshFilter>();
        auto* renderer = figure->gameObject().GetComponent<engine::MeshRenderer>();
        // Mesh and materials change together, since the materials belong to that mesh's pieces; a
        // part with no current look leaves the figure's piece as it was.
        if (look && filter && renderer) {
            filter->mesh = look->sharedMesh();
            renderer->sharedMaterials = look->sharedMaterials;
        }
    }
}

void BreakShower::Fields(engine::FieldVisitor& f) {
    f("_bounds", _bounds);
    f("_breakShowerOnUI", _breakShowerOnUI);
    f("_breakCam", _breakCam);
    f("_playerBounds", _playerBounds);
    f("_playerParts", _playerParts);
    f("_showBound", _showBound);
}

}  // namespace game
