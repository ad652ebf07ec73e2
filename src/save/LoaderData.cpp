/*
 * Holds the live progression record, changes its ownership flags and passes it to and from
 * SaveLoad. Awake publishes the object and loads; after that callers change Data in place, and
 * nothing reaches the save file until Save runs. Quitting, an Android pause and the settling of
 * bonus pick-ups save by themselves, while the Open methods do not, so their changes last only if
 * a save follows. OpenBonusSkin fills a pending list that ConfirmBonusSkins or ResetBonusSkins
 * later settles as a whole.
 */
#include "save/LoaderData.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "save/BodyPartIndex.h"
#include "save/Data.h"
#include "save/PreferenceKeys.h"
#include "save/SaveLoad.h"
#include "save/SkinName.h"

namespace game {

// Builds the full grid of false flags first, then replaces the dummy row with an all-true one; of
// the launch tools only index 0 starts owned. CompleteShape fills gaps from this same record, so a
// default changed here also changes what short records receive.
GameData LoaderData::FirstRunRecord() {
    GameData d;
    d.level = 1;
    d.selectedLevel = 1;
    d.skins = SaveArray<Skin>(kSkinCount, Skin{SaveArray<bool>(kBodyPartCount, false)});
    d.skins[static_cast<int>(SkinName::dummy)].parts = SaveArray<bool>(kBodyPartCount, true);
    d.weapons = SaveArray<bool>(kLaunchTools, false);
    d.weapons[0] = true;
    d.selectedSkin.selectedParts = SaveArray<int>(kBodyPartCount, 0);
    return d;
}

void LoaderData::Awake() {
    Instance = this;
    Load();
}

void LoaderData::OnApplicationQuit() { Save(); }

void LoaderData::OnApplicationPause(bool paused) {
    (void)paused;
#ifdef __ANDROID__
    Save();  // on Android a paused app may be killed without a quit
#endif
}

void LoaderData::Fields(engine::FieldVisitor& f) {
    f("level", Data.level);
    f("selectedLevel", Data.selectedLevel);
    f("money", Data.money);
    f("selectedWeapon", Data.selectedWeapon);
    f("bonusSkin", Data.bonusSkin);
    f("interShows", Data.interShows);
    f("startCount", Data.startCount);
    f("freeBonusTaken", Data.freeBonusTaken);
    f("interProtection", Data.interProtection);
    f("isVibrationsOn", Data.isVibrationsOn);
}

bool LoaderData::IsSkinOpen(int skinIndex, int partIndex) const {
    if (!Data.skins.Contains(skinIndex)) return false;
    const auto& parts = Data.skins[static_cast<std::size_t>(skinIndex)].parts;
    return parts.Contains(partIndex) && parts[static_cast<std::size_t>(partIndex)];
}

bool LoaderData::IsSkinOpen(int skinIndex) const {
    if (!Data.skins.Contains(skinIndex)) return false;
    for (bool owned : Data.skins[static_cast<std::size_t>(skinIndex)].parts)
        if (!owned) return false;
    return true;
}

void LoaderData::OpenSkin(int slinIndex, int partIndex) {
    if (!Data.skins.Contains(slinIndex)) return;
    auto& parts = Data.skins[static_cast<std::size_t>(slinIndex)].parts;
    if (!parts.Contains(partIndex)) return;
    parts[static_cast<std::size_t>(partIndex)] = true;
    engine::PreferenceStore::SetInt(PreferenceKeys::kReminder, 1);
}

void LoaderData::OpenBonusSkin(int skinIndex, int partIndex) {
    if (!Data.skins.Contains(skinIndex) || !Data.skins[static_cast<std::size_t>(skinIndex)].parts.Contains(partIndex) ||
        !Data.selectedSkin.selectedParts.Contains(partIndex)) {
        engine::Log::Warn("OpenBonusSkin: no part ", partIndex, " of skin ", skinIndex);
        return;
    }
    auto p = static_cast<std::size_t>(partIndex);
    // The pick-up is owned at once but not worn, so repeated pick-ups for one body part remember
    // the same skin while the worn one is unchanged. With skin 0 worn on part 2, picking up skins
    // 4 and 5 for it records previous 0 twice; confirming wears 5, the later one, and resetting
    // goes back to 0.
    int previous = Data.selectedSkin.selectedParts[p];
    Data.skins[static_cast<std::size_t>(skinIndex)].parts[p] = true;
    _collectedBonusPartIndexes.push_back({skinIndex, previous, partIndex});
}

void LoaderData::ConfirmBonusSkins() {
    // Indexes are checked again, and ownership is set again, because a Load since the pick-up may
    // have replaced Data without touching this list.
    for (const auto& r : _collectedBonusPartIndexes) {
        if (!Data.skins.Contains(r._skinIndex)) continue;
        auto p = static_cast<std::size_t>(r._partIndex);
        auto& parts = Data.skins[static_cast<std::size_t>(r._skinIndex)].parts;
        if (parts.Contains(r._partIndex)) parts[p] = true;
        if (Data.selectedSkin.selectedParts.Contains(r._partIndex)) Data.selectedSkin.selectedParts[p] = r._skinIndex;
    }
    // Confirmed pick-ups are no longer pending: a later take-back must not remove them.
    _collectedBonusPartIndexes.clear();
    Save();
}

void LoaderData::ResetBonusSkins() {
    for (const auto& r : _collectedBonusPartIndexes) {
        if (!Data.skins.Contains(r._skinIndex)) continue;
        auto p = static_cast<std::size_t>(r._partIndex);
        auto& parts = Data.skins[static_cast<std::size_t>(r._skinIndex)].parts;
        if (parts.Contains(r._partIndex)) parts[p] = false;
        if (Data.selectedSkin.selectedParts.Contains(r._partIndex))
            Data.selectedSkin.selectedParts[p] = r._previousSkinIndex;
    }
    _collectedBonusPartIndexes.clear();
    Save();
}

bool LoaderData::IsWeaponOpen(int index) const {
    return Data.weapons.Contains(index) && Data.weapons[static_cast<std::size_t>(index)];
}

void LoaderData::OpenWeapon(int index) {
    if (!Data.weapons.Contains(index)) {
        engine::Log::Warn("OpenWeapon: no launch tool ", index);
        return;
    }
    Data.weapons[static_cast<std::size_t>(index)] = true;
}

void LoaderData::OpenAllSkinsAndWeapons() {
    for (Skin& s : Data.skins)
        for (std::size_t p = 0; p < s.parts.size(); ++p) s.parts[p] = true;
    for (std::size_t w = 0; w < Data.weapons.size(); ++w) Data.weapons[w] = true;
}

// Takes the first source that applies: the record a failed save left in memory, the save file,
// then the legacy object. A save file that exists but cannot be loaded still ends the search, so
// legacy data is not imported in its place. If no source yields a record, Data stays as it was.
void LoaderData::Load() {
    if (SaveLoad::HasUnsavedRecord()) {
        // A save failed: the file is older than the record in memory, which stays the live one.
        Data = SaveLoad::GetCurrentSavedGame();
        engine::Log::Warn("Playing on the record in memory: the last save failed (", SaveLoad::LastSaveError().value_or(""),
                          ")");
        return;
    }
    if (SaveLoad::Existst()) {
        // An unreadable file is reported and moved aside by SaveLoad; Data keeps the first-run record.
        if (SaveLoad::Load()) {
            Data = SaveLoad::GetCurrentSavedGame();
            CompleteShape();
        }
        return;
    }
    engine::Log::Debug("Dosn't found saves");
    // Restores Data if an exception arrives after the legacy record was already assigned, for
    // example while its shape is being completed.
    const GameData configured = Data;
    try {
        game::Data* legacy = engine::Engine::Exists() ? engine::FindObjectOfType<game::Data>() : nullptr;
        if (!legacy) return;
        Data = legacy->GetOldData();  // all fifteen fields; saved with the next save
        CompleteShape();
    } catch (const std::exception&) {
        engine::Log::Warn("Error with the loading of old data");
        Data = configured;
    }
}

bool LoaderData::Save() {
    // Copied before the write, so that after a failure SaveLoad still holds the latest record for
    // a later Load.
    SaveLoad::SavedGame = Data;
    return SaveLoad::Save();
}

// A record from an older build or a partial legacy file may have fewer skins, parts or launch tools
// than the game indexes; the missing entries take their first-run values. Nothing present is changed.
void LoaderData::CompleteShape() {
    // Each loop appends the entry at the current size, which is the first missing index. A weapons
    // array of 4 gets entries 4 and 5, both false; a null one gets all six, the first true, and
    // push_back ends its null state.
    const GameData first = FirstRunRecord();
    bool completed = false;
    while (Data.skins.size() < first.skins.size()) {
        Data.skins.push_back(first.skins[Data.skins.size()]);
        completed = true;
    }
    for (std::size_t s = 0; s < Data.skins.size(); ++s) {
        auto& parts = Data.skins[s].parts;
        while (parts.size() < static_cast<std::size_t>(kBodyPartCount)) {
            // The bound is tested first: a skin beyond the first-run list has no row to copy from,
            // so its missing parts become false.
            parts.push_back(s < first.skins.size() && first.skins[s].parts[parts.size()]);
            completed = true;
        }
    }
    while (Data.weapons.size() < first.weapons.size()) {
        Data.weapons.push_back(first.weapons[Data.weapons.size()]);
        completed = true;
    }
    auto& worn = Data.selectedSkin.selectedParts;
    while (worn.size() < static_cast<std::size_t>(kBodyPartCount)) {
        worn.push_back(0);
        completed = true;
    }
    if (completed) engine::Log::Debug("The loaded record lacked entries; they were completed with first-run values");
}

}  // namespace game
