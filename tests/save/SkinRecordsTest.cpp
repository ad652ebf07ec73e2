// The body-part index table behind the skin records.
#include <gtest/gtest.h>

#include "save/BodyPartIndex.h"
#include "save/SkinInfo.h"
#include "save/SkinParts.h"

using namespace game;

TEST(SkinPartsTest, GetPartByIndexFollowsTheIndexTableNotTheDeclarationOrder) {
    SkinParts parts;
    // Give every entry its own price: its index in the table.
    for (int i = 0; i < kBodyPartCount; ++i) parts.GetPartByIndex(i).price = 100 + i;
    EXPECT_EQ(parts.torso.price, 107);
    EXPECT_EQ(parts.leftThigh.price, 101);
    EXPECT_EQ(parts.head.price, 108);
    EXPECT_EQ(parts.leftFoream.price, 110);
    EXPECT_EQ(parts.rightHand.price, 114);
    for (int outside : {0, 15, -1, 1000}) EXPECT_EQ(&parts.GetPartByIndex(outside), &parts.pelvis) << outside;
}

TEST(SkinInfoTest, SelectedPartsConvertThroughTheIndexTable) {
    std::vector<int> selected(kBodyPartCount, 0);
    selected[kHead] = 9;
    selected[kLeftHand] = 3;
    SkinInfo info = SkinInfo::FromSelectedParts(selected);
    EXPECT_EQ(info.head, SkinName::dino);
    EXPECT_EQ(info.leftHand, SkinName::bear);
    EXPECT_EQ(info.torso, SkinName::dummy);
    EXPECT_EQ(info.ToSelectedParts(), selected);
    // Short arrays and unknown skins fall back to the default skin instead of reading past the end.
    SkinInfo partial = SkinInfo::FromSelectedParts({4, 42});
    EXPECT_EQ(partial.pelvis, SkinName::clown);
    EXPECT_EQ(partial.leftThigh, SkinName::dummy);
    EXPECT_EQ(BodyPartFieldName(kLeftForearm), std::string("leftFoream"));
}
