/*
 * Runs the blink as a two-state toggle. While playing, a countdown swaps the renderer's shared
 * materials whenever it runs out; the remaining count drops on the change to the highlight and is
 * tested on the change back. Play only sets the state, and Update does the switching.
 */
#include "level_objects/Flashing.h"

#include "platform/engine/Time.h"

namespace game {

void Flashing::Fields(engine::FieldVisitor& f) {
    f("_speed", _speed);
    f("_renderer", _renderer);
    f("_materialType", _materialType);
    f("_isPlaying", _isPlaying);
    f("_time", _time);
    f("_count", _count);
}

void Flashing::Start() {
    if (!_renderer) _renderer = GetComponent<engine::MeshRenderer>();
}

void Flashing::Play(int count) {
    _isPlaying = true;
    _count = count;
}

void Flashing::Update() {
    if (!_isPlaying) return;
    _time -= engine::Time::deltaTime();
    if (_time > 0) return;
    if (_materialType == MaterialType::Flashing) {
        Show(_defaultMaterials, MaterialType::Default);
        // Testing the count only here makes a finished blink end on the default look. From that
        // look, Play(2) shows highlight (1 left), default, highlight (0 left), default, then
        // stops.
        if (_count == 0) {
            _isPlaying = false;
            _count = -1;
        }
    } else {
        Show(_flashingMaterials, MaterialType::Flashing);
        if (_count != -1) --_count;
    }
    // A speed of zero or less would never toggle again (or toggle backwards): blink every frame instead.
    _time = _speed > 0 ? 1 / _speed : 0;
}

void Flashing::Show(const std::vector<engine::MaterialPtr>& materials, MaterialType type) {
    _materialType = type;
    if (engine::MeshRenderer* r = _renderer.get()) r->sharedMaterials = materials;
}

}  // namespace game
