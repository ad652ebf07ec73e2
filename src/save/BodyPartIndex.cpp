/*
 * Gives the record field name for a body-part index, with the pelvis name for an index outside 0
 * to 14.
 */
#include "save/BodyPartIndex.h"

namespace game {

const char* BodyPartFieldName(int index) {
    // The order must stay that of BodyPartIndex; "Foream" is spelled as in the record members that
    // FieldByIndex uses.
    static const char* const names[kBodyPartCount] = {
        "pelvis", "leftThigh", "leftCalf", "leftFoot", "rightThigh", "rightCalf", "rightFoot", "torso",
        "head",   "leftArm",   "leftFoream", "leftHand", "rightArm", "rightFoream", "rightHand"};
    return index >= 0 && index < kBodyPartCount ? names[index] : names[0];
}

}  // namespace game
