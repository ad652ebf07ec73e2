#pragma once
// Easing curves of the tween layer (tweeny's Penner curves) and how a tween repeats.
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back from the end value to the start value
};

// The eased fraction for a linear progress t in [0, 1]. Back and elastic curves leave [0, 1] on the
// way; the ends themselves are not guaranteed to be exact, so tweens snap to their end values.
float EaseValue(Ease ease, float t);

}  // namespace engine
