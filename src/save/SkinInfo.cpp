/*
 * Converts the worn skins between named fields and the save file's index-ordered array. Both
 * directions go through At, so the index table alone decides which field an entry belongs to.
 */
#include "save/SkinInfo.h"

#include "save/BodyPartIndex.h"

namespace game {

SkinName& SkinInfo::At(int index) { return FieldByIndex<SkinInfo, SkinName>(*this, index); }
SkinName SkinInfo::At(int index) const { return FieldByIndex<SkinInfo, SkinName>(const_cast<SkinInfo&>(*this), index); }

SkinInfo SkinInfo::FromSelectedParts(const std::vector<int>& selectedParts) {
    SkinInfo info;
    for (int i = 0; i < kBodyPartCount && i < static_cast<int>(selectedParts.size()); ++i) {
        int s = selectedParts[static_cast<std::size_t>(i)];
        // A damaged entry such as 12 or -1 becomes dummy here instead of an enum value without a
        // name.
        info.At(i) = s >= 0 && s < kSkinCount ? static_cast<SkinName>(s) : SkinName::dummy;
    }
    return info;
}

std::vector<int> SkinInfo::ToSelectedParts() const {
    std::vector<int> out(kBodyPartCount);
    for (int i = 0; i < kBodyPartCount; ++i) out[static_cast<std::size_t>(i)] = static_cast<int>(At(i));
    return out;
}

}  // namespace game
