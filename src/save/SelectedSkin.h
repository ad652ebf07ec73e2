#pragma once
// The skin worn on each body part (index = body-part index, value = skin index, 15 entries).
#include "save/SaveArray.h"

namespace game {

struct SelectedSkin {
    SaveArray<int> selectedParts;
    bool operator==(const SelectedSkin&) const = default;
};

}  // namespace game
