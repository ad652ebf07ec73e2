/*
 * Turns a skin value into its text by using the value as a position in a table, whose order must
 * therefore follow the enum's.
 */
#include "save/SkinName.h"

namespace game {

const char* SkinNameText(SkinName skin) {
    static const char* const names[kSkinCount] = {"dummy", "box",     "astranaut",   "bear",      "clown",
                                                   "rugby", "agent",   "haggyWaggie", "swoleDoge", "dino"};
    int i = static_cast<int>(skin);
    return i >= 0 && i < kSkinCount ? names[i] : names[0];
}

}  // namespace game
