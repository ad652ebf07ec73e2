#pragma once
// The colours of the game's content: one palette per skin, the bone white of the skeleton and the
// course colours. Strong, readable colours that stay apart from one another on a small screen.
#include <array>

#include "platform/engine/Math.h"
#include "save/SkinName.h"

namespace content {

using engine::Color;

constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// A skin's colours by the role they play on the body.
struct SkinPalette {
    Color main;    // what reads first: the dominant suit, fur or skin colour
    Color second;  // the next large area: trousers, belly, visor
    Color accent;  // small bright details: nose, tie, stripes, spikes
    Color dark;    // eyes, soles, joints
    Color light;   // whites: teeth, shirt, eye whites
    Color flesh;   // a face or hands where they show
};

inline constexpr std::array<SkinPalette, game::kSkinCount> kSkinPalettes = {{
    // dummy: pale crash-test yellow, black joints and target quarters
    {Rgb(246, 214, 104), Rgb(232, 196, 84), Rgb(246, 214, 104), Rgb(30, 30, 34), Rgb(250, 246, 232), Rgb(246, 214, 104)},
    // box: cardboard, darker cardboard, pale packing tape, black cut-outs
    {Rgb(196, 146, 88), Rgb(160, 112, 62), Rgb(236, 214, 160), Rgb(34, 24, 18), Rgb(250, 240, 220), Rgb(196, 146, 88)},
    // astranaut: white suit, deep blue visor, orange patches
    {Rgb(240, 242, 246), Rgb(40, 62, 130), Rgb(255, 128, 30), Rgb(70, 76, 92), Rgb(255, 255, 255), Rgb(150, 156, 170)},
    // bear: brown fur, tan belly and snout
    {Rgb(140, 86, 46), Rgb(222, 176, 116), Rgb(30, 18, 14), Rgb(26, 16, 12), Rgb(250, 240, 228), Rgb(222, 176, 116)},
    // clown: red and yellow halves, green and blue trousers, white face
    {Rgb(232, 40, 48), Rgb(255, 206, 30), Rgb(40, 190, 80), Rgb(40, 90, 220), Rgb(252, 252, 252), Rgb(255, 236, 220)},
    // rugby: navy and gold hoops, white shorts
    {Rgb(26, 44, 118), Rgb(255, 196, 30), Rgb(250, 250, 250), Rgb(24, 24, 28), Rgb(250, 250, 250), Rgb(232, 180, 140)},
    // agent: black suit, white shirt
    {Rgb(28, 28, 34), Rgb(250, 250, 250), Rgb(14, 14, 16), Rgb(10, 10, 12), Rgb(250, 250, 250), Rgb(238, 192, 156)},
    // haggyWaggie: blue fur, red lips
    {Rgb(40, 92, 232), Rgb(24, 56, 170), Rgb(222, 22, 40), Rgb(16, 16, 24), Rgb(252, 252, 252), Rgb(40, 92, 232)},
    // swoleDoge: tan dog with cream muzzle and belly, gym shorts
    {Rgb(226, 158, 74), Rgb(252, 234, 200), Rgb(52, 64, 110), Rgb(28, 20, 16), Rgb(255, 255, 255), Rgb(226, 158, 74)},
    // dino: green hide, yellow-green belly, orange spikes
    {Rgb(72, 176, 64), Rgb(204, 222, 100), Rgb(255, 140, 24), Rgb(20, 30, 16), Rgb(252, 250, 236), Rgb(72, 176, 64)},
}};

inline const SkinPalette& PaletteOf(game::SkinName skin) {
    int i = static_cast<int>(skin);
    return kSkinPalettes[static_cast<std::size_t>(i >= 0 && i < game::kSkinCount ? i : 0)];
}

// The skeleton shown by a broken part.
inline constexpr Color kBoneWhite = Rgb(238, 232, 212);
inline constexpr Color kBoneShade = Rgb(206, 196, 170);
inline constexpr Color kBoneHollow = Rgb(48, 36, 32);

// Course pieces.
namespace course {
inline constexpr Color kSlabTopA = Rgb(214, 224, 240);
inline constexpr Color kSlabTopB = Rgb(186, 200, 226);
inline constexpr Color kSlabSide = Rgb(84, 108, 160);
inline constexpr Color kSlabEdge = Rgb(246, 248, 255);
inline constexpr Color kRamp = Rgb(255, 150, 50);
inline constexpr Color kRampStripe = Rgb(255, 236, 200);
inline constexpr Color kSteel = Rgb(196, 202, 212);
inline constexpr Color kSteelDark = Rgb(96, 102, 116);
inline constexpr Color kHazardYellow = Rgb(255, 204, 20);
inline constexpr Color kHazardBlack = Rgb(34, 34, 38);
inline constexpr Color kGlass = Rgb(170, 226, 255, 0.38f);
inline constexpr Color kWood = Rgb(190, 124, 64);
inline constexpr Color kWoodDark = Rgb(140, 84, 40);
inline constexpr Color kSpikeBase = Rgb(150, 34, 40);
inline constexpr Color kBarrel = Rgb(220, 60, 40);
inline constexpr Color kDeath = Rgb(255, 40, 40, 0.25f);
inline constexpr Color kPlatform = Rgb(72, 84, 110);
inline constexpr Color kPlatformTop = Rgb(120, 200, 255);
inline constexpr Color kRingCentre = Rgb(240, 48, 56);
inline constexpr Color kRingMiddle = Rgb(250, 250, 250);
inline constexpr Color kRingOuter = Rgb(40, 120, 240);
inline constexpr Color kRingLine = Rgb(30, 36, 60);
inline constexpr Color kCannonIron = Rgb(58, 62, 74);
inline constexpr Color kCannonBand = Rgb(255, 196, 40);
inline constexpr Color kCannonBase = Rgb(196, 44, 48);
// Multiplier squares cycle through these, square 0 (x2) first.
inline constexpr std::array<Color, 6> kSquares = {Rgb(70, 200, 90),  Rgb(40, 180, 220), Rgb(70, 100, 240),
                                                  Rgb(170, 70, 230), Rgb(240, 70, 160), Rgb(255, 120, 40)};
}  // namespace course

}  // namespace content
