#pragma once
// Clips the elements below it to its screen rectangle, for drawing and for presses (scrolling rows).
// The clip is axis aligned: the bounds of the rectangle when it is rotated.
#include "platform/engine/Component.h"

namespace engine {

class RectMask : public Behaviour<RectMask> {
public:
    static constexpr const char* kTypeName = "RectMask";
};

}  // namespace engine
