#pragma once
// The fifteen body parts in index order: owned flags, worn skins, a character's parts and the
// assembly animation all count in this order.

namespace game {

enum BodyPartIndex : int {
    kPelvis = 0,
    kLeftThigh = 1,
    kLeftCalf = 2,
    kLeftFoot = 3,
    kRightThigh = 4,
    kRightCalf = 5,
    kRightFoot = 6,
    kTorso = 7,
    kHead = 8,
    kLeftArm = 9,
    kLeftForearm = 10,
    kLeftHand = 11,
    kRightArm = 12,
    kRightForearm = 13,
    kRightHand = 14,
};

constexpr int kBodyPartCount = 15;

// Field name of a body part in the catalogue records ("pelvis", "leftThigh", ..., "leftFoream").
const char* BodyPartFieldName(int index);

// Feet and hands are never sold or rewarded alone: they follow the calf or forearm of their side.
constexpr bool IsFollowerPart(int index) {
    return index == kLeftFoot || index == kRightFoot || index == kLeftHand || index == kRightHand;
}

// The one table from a body-part index to the member of a per-part record (SkinInfo, SkinParts);
// indexes outside 1..14 give the pelvis.
template <class Record, class Field>
Field& FieldByIndex(Record& r, int index) {
    switch (index) {
        case kLeftThigh: return r.leftThigh;
        case kLeftCalf: return r.leftCalf;
        case kLeftFoot: return r.leftFoot;
        case kRightThigh: return r.rightThigh;
        case kRightCalf: return r.rightCalf;
        case kRightFoot: return r.rightFoot;
        case kTorso: return r.torso;
        case kHead: return r.head;
        case kLeftArm: return r.leftArm;
        case kLeftForearm: return r.leftFoream;
        case kLeftHand: return r.leftHand;
        case kRightArm: return r.rightArm;
        case kRightForearm: return r.rightFoream;
        case kRightHand: return r.rightHand;
        default: return r.pelvis;
    }
}

}  // namespace game
