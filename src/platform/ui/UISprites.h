#pragma once
// Pictures made in code for the UI's standard shapes, white so an image's colour tints them:
// an anti-aliased disc, a ring, and rounded rectangles sliced so panels keep their corners.
#include "platform/ui/Sprite.h"

namespace engine {

class UISprites {
public:
    static SpritePtr Disc();
    static SpritePtr Ring();
    // Corner radius in pixels of the sprite (= canvas units when drawn sliced); cached per radius.
    static SpritePtr RoundedRect(int radius = 24);
    // A vertical gradient from white at the top to `bottom` shade of white: soft button faces.
    static SpritePtr RoundedRectShaded(int radius = 24, float bottom = 0.82f);
};

}  // namespace engine
