#pragma once
// Scales a piece down so that its mesh is no taller than the standard piece height.
#include "platform/engine/Component.h"

namespace game {

class PartOfBodyScaler : public engine::Behaviour<PartOfBodyScaler> {
public:
    static constexpr const char* kTypeName = "PartOfBodyScaler";
    static constexpr float _optimalExtendY = 0.08324377f;  // half the standard mesh height

    // Never enlarges: a piece already small enough keeps its scale.
    void Refresh();
};

}  // namespace game
