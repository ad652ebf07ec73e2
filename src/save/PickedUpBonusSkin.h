#pragma once
// A part picked up in a bonus level, pending until the level is won or lost, with the skin that was
// worn on that body part before.

namespace game {

struct PickedUpBonusSkin {
    int _skinIndex = 0;
    int _previousSkinIndex = 0;
    int _partIndex = 0;
    bool operator==(const PickedUpBonusSkin&) const = default;
};

}  // namespace game
