#pragma once
// The player's progress: the one record of the save file. Fields are in save-file order.
// A default-constructed record is the empty one: numbers 0, flags false, arrays null.
#include "save/PartInfo.h"
#include "save/SaveArray.h"
#include "save/SelectedSkin.h"
#include "save/Skin.h"

namespace game {

struct GameData {
    int level = 0;
    int selectedLevel = 0;            // build index to play while level > 40
    int money = 0;
    SaveArray<Skin> skins;            // per skin index: owned parts
    SaveArray<bool> weapons;          // per launch-tool index: owned
    SelectedSkin selectedSkin;        // worn skin per body part
    int selectedWeapon = 0;
    PartInfo randomSelectedPart;      // the part the player works towards
    int bonusSkin = 0;
    int interShows = 0;
    PartInfo interPart;
    int startCount = 0;
    bool freeBonusTaken = false;
    bool interProtection = false;
    bool isVibrationsOn = false;      // carried over from the legacy record; read by nothing

    bool operator==(const GameData&) const = default;
};

}  // namespace game
