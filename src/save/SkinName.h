#pragma once
// The ten skins; the value is the skin index used by the save file and the catalogue.

namespace game {

enum class SkinName : int {
    dummy = 0,  // the plain default skin: owned from the start, never a reward
    box = 1,
    astranaut = 2,
    bear = 3,
    clown = 4,
    rugby = 5,
    agent = 6,
    haggyWaggie = 7,
    swoleDoge = 8,
    dino = 9,
};

constexpr int kSkinCount = 10;

const char* SkinNameText(SkinName skin);  // "dummy" ... "dino"; "dummy" for values out of range

}  // namespace game
