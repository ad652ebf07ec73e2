#pragma once
// The catalogue entry of one skin: price, model template, icon and offer priority per body part.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace game {

struct SkinParts {
    struct Part {
        int price = 0;
        engine::Ref<engine::GameObject> prefab;  // the part's model template
        std::string sprite;                      // name of the part's icon
        int priority = 0;                        // weight when the game picks the next part to offer
    };

    float weaponScale = 1;  // scale of a one-handed combat weapon held by a hand of this skin
    Part pelvis, torso, head, leftThigh, leftCalf, leftFoot, rightThigh, rightCalf, rightFoot, leftArm,
        leftFoream, leftHand, rightArm, rightFoream, rightHand;

    // The entry of body-part `index` by the index table; any index outside 1..14 gives the pelvis.
    Part& GetPartByIndex(int index);
    const Part& GetPartByIndex(int index) const;
};

}  // namespace game
