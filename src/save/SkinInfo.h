#pragma once
// The skin worn on each body part of one character, converted to and from the save file's
// per-index array through the body-part index table.
#include <vector>

#include "save/SkinName.h"

namespace game {

struct SkinInfo {
    // Declaration order of the records; conversions go through the index table, never this order.
    SkinName pelvis{}, torso{}, head{}, leftThigh{}, leftCalf{}, leftFoot{}, rightThigh{}, rightCalf{},
        rightFoot{}, leftArm{}, leftFoream{}, leftHand{}, rightArm{}, rightFoream{}, rightHand{};

    // The field of body-part `index`; indexes outside 1..14 give the pelvis.
    SkinName& At(int index);
    SkinName At(int index) const;

    // Entry i of `selectedParts` is the skin worn on body part i; missing entries are dummy and
    // skin indexes outside 0..9 read as dummy.
    static SkinInfo FromSelectedParts(const std::vector<int>& selectedParts);
    std::vector<int> ToSelectedParts() const;

    bool operator==(const SkinInfo&) const = default;
};

}  // namespace game
