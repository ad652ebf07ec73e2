/*
 * Builds the table of skin records from two rules, one for a piece's price and one for its offer
 * priority. MakeSkinCatalogue asks both for every skin and body part, so a fresh record agrees
 * with what the two public functions return for the same indices. Nothing is kept between calls.
 */
#include "shop/SkinCatalogue.h"

#include <string>

#include "save/BodyPartIndex.h"
#include "save/SkinName.h"

namespace game {

namespace {

// Coins of a piece of skin 1; later skins cost more.
int BasePrice(int part) {
    switch (part) {
        case kTorso:
        case kHead: return 150;
        case kPelvis: return 200;
        case kLeftThigh:
        case kRightThigh:
        case kLeftArm:
        case kRightArm: return 250;
        case kLeftCalf:
        case kRightCalf:
        case kLeftForearm:
        case kRightForearm: return 300;
        default: return 0;  // feet and hands
    }
}

int BasePriority(int part) {
    switch (part) {
        case kTorso:
        case kHead: return 4;
        case kPelvis: return 3;
        case kLeftThigh:
        case kRightThigh:
        case kLeftArm:
        case kRightArm: return 2;
        case kLeftCalf:
        case kRightCalf:
        case kLeftForearm:
        case kRightForearm: return 1;
        default: return 0;  // feet and hands
    }
}

}  // namespace

int CataloguePrice(int skinIndex, int partIndex) {
    if (skinIndex <= 0 || IsFollowerPart(partIndex)) return 0;
    // +50 % of the first skin's price per later skin, in whole tens.
    const int price = BasePrice(partIndex) * (2 + skinIndex - 1) / 2;
    // Both divisions are on integers and round down: a torso of skin 2 gives 150 * 3 / 2 = 225 and
    // costs 220.
    return price / 10 * 10;
}

int CataloguePriority(int skinIndex, int partIndex) {
    if (skinIndex <= 0) return 0;
    // Feet and hands need no follower test here, as they fall to the default case and get 0.
    return BasePriority(partIndex);
}

std::vector<SkinParts> MakeSkinCatalogue(const PartTemplateMaker& makeTemplate) {
    std::vector<SkinParts> catalogue(kSkinCount);
    for (int s = 0; s < kSkinCount; ++s) {
        SkinParts& record = catalogue[static_cast<std::size_t>(s)];
        record.weaponScale = 1;
        for (int p = 0; p < kBodyPartCount; ++p) {
            SkinParts::Part& part = record.GetPartByIndex(p);
            part.price = CataloguePrice(s, p);
            part.priority = CataloguePriority(s, p);
            part.sprite = std::string(SkinNameText(static_cast<SkinName>(s))) + "_" + BodyPartFieldName(p);
            // An empty makeTemplate is accepted and leaves the prefab null; calling an empty
            // std::function would throw.
            part.prefab = makeTemplate ? makeTemplate(s, p) : nullptr;
        }
    }
    return catalogue;
}

}  // namespace game
