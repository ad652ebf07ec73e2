#pragma once
// The break close-up: a display figure far outside the level copies the character's pose so that
// the broken part sits at this object's position, where the break camera looks; the UI picture shows
// what that camera renders for a short while after each hard break.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace game {

class BreakShowerOnUI;
class PartOfBody;

class BreakShower : public engine::Behaviour<BreakShower> {
public:
    static constexpr const char* kTypeName = "BreakShower";

    std::vector<engine::Ref<engine::Transform>> _bounds;  // the figure's parts, body-part order
    engine::Ref<BreakShowerOnUI> _breakShowerOnUI;
    engine::Ref<engine::GameObject> _breakCam;  // renders into the picture's texture; hidden when idle

    // Takes the player's body-part transforms (after it has built its skin).
    void Initialize();
    void SetParts() { Initialize(); }
    // Shows the close-up of `bound` for `time` seconds of game time; a new break restarts it.
    void Show(engine::Transform* bound, float time);

    bool IsShowing() const { return _showing; }
    int Shows() const { return _shows; }
    int Initializations() const { return _initializations; }
    engine::Transform* ShownBound() const { return _showBound.get(); }
    const std::vector<engine::Ref<engine::Transform>>& PlayerBounds() const { return _playerBounds; }

    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Showing(float time);
    void UpdateFigure();
    void SetDisplay(bool on);

    std::vector<engine::Ref<engine::Transform>> _playerBounds;
    std::vector<engine::Ref<PartOfBody>> _playerParts;  // their looks (skin or skeleton) go on the figure
    engine::Ref<engine::Transform> _showBound;
    engine::RoutineHandle _routine;
    bool _showing = false;
    int _shows = 0, _initializations = 0;
};

}  // namespace game
