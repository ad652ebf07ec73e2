#pragma once
// The break close-up: a display figure copies the character's pose and a camera films the broken part.
// Placeholder: remembers the last request; the close-up comes with the break-display feature.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class BreakShower : public engine::Behaviour<BreakShower> {
public:
    static constexpr const char* kTypeName = "BreakShower";

    // Placeholder: the figure takes the player's part transforms with the break-display feature.
    void Initialize() { ++_initializations; }
    // Placeholder: remembers the part and the time.
    void Show(engine::Transform* bound, float time) {
        _showBound = bound;
        _time = time;
        ++_shows;
    }

    int Shows() const { return _shows; }
    int Initializations() const { return _initializations; }
    engine::Transform* ShownBound() const { return _showBound.get(); }

    void Fields(engine::FieldVisitor& f) override { f("_showBound", _showBound); }

private:
    engine::Ref<engine::Transform> _showBound;
    float _time = 0;
    int _shows = 0, _initializations = 0;
};

}  // namespace game
