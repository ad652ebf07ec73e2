#pragma once
// One skin part: a skin index and a body-part index.

namespace game {

struct PartInfo {
    int skinIndex = 0;
    int partIndex = 0;
    bool operator==(const PartInfo&) const = default;
};

}  // namespace game
