#pragma once
// The template of the assembly animation (the Parts that carry the finished body into the
// cannon): fifteen pieces in body-part index order at the standing body's places around the
// pelvis, modelled at a tenth of their size under a parent scaled by a tenth, the feet and hands
// flying first and the head last, along an eased path with a hop.
#include "characters/Parts.h"

namespace content {

// Made once per scene (a scene load rebuilds it on next use).
game::Parts& PartsAnimationTemplate();

}  // namespace content
