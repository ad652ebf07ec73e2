#pragma once
// Which body parts of one skin the player owns (index = body-part index, 15 entries).
#include "save/SaveArray.h"

namespace game {

struct Skin {
    SaveArray<bool> parts;
    bool operator==(const Skin&) const = default;
};

}  // namespace game
