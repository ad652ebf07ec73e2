#pragma once
// The progression store: owns the live GameData, loads it when it wakes (save file, else the legacy
// data, else the first-run record), answers ownership queries, keeps bonus-level pick-ups pending
// until the level is won or lost, and writes the record to the save file.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "save/GameData.h"
#include "save/PickedUpBonusSkin.h"

namespace game {

class LoaderData : public engine::Behaviour<LoaderData> {
public:
    static constexpr const char* kTypeName = "LoaderData";
    static constexpr int kLaunchTools = 6;  // items of the weapons panel

    static inline engine::Ref<LoaderData> Instance;

    // The record of a new player; also what `Data` holds until Load replaces it.
    static GameData FirstRunRecord();

    GameData Data = FirstRunRecord();
    std::vector<PickedUpBonusSkin> _collectedBonusPartIndexes;  // bonus pick-ups not yet confirmed or taken back

    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& f) override;

    // Properties over the fields of Data; none saves.
    int Level() const { return Data.level; }
    void SetLevel(int v) { Data.level = v; }
    int SelectedLevel() const { return Data.selectedLevel; }
    void SetSelectedLevel(int v) { Data.selectedLevel = v; }
    int Money() const { return Data.money; }
    void SetMoney(int v) { Data.money = v; }
    game::SelectedSkin& SelectedSkin() { return Data.selectedSkin; }  // shared, not copied
    const game::SelectedSkin& SelectedSkin() const { return Data.selectedSkin; }
    void SetSelectedSkin(const game::SelectedSkin& v) { Data.selectedSkin = v; }
    int SelectedWeapon() const { return Data.selectedWeapon; }
    void SetSelectedWeapon(int v) { Data.selectedWeapon = v; }
    PartInfo RandomSelectedPart() const { return Data.randomSelectedPart; }
    void SetRandomSelectedPart(PartInfo v) { Data.randomSelectedPart = v; }
    int BonusSkin() const { return Data.bonusSkin; }
    void SetBonusSkin(int v) { Data.bonusSkin = v; }
    int InterShows() const { return Data.interShows; }
    void SetInterShows(int v) { Data.interShows = v; }
    PartInfo InterPart() const { return Data.interPart; }
    void SetInterPart(PartInfo v) { Data.interPart = v; }
    int StartCount() const { return Data.startCount; }
    void SetStartCount(int v) { Data.startCount = v; }
    bool FreeBonusTaken() const { return Data.freeBonusTaken; }
    void SetFreeBonusTaken(bool v) { Data.freeBonusTaken = v; }
    bool InterProtection() const { return Data.interProtection; }
    void SetInterProtection(bool v) { Data.interProtection = v; }
    SaveArray<Skin>& AllSkins() { return Data.skins; }  // shared, not copied
    const SaveArray<Skin>& AllSkins() const { return Data.skins; }

    // Ownership. Both IsSkinOpen forms and OpenSkin accept any index (outside: false / nothing);
    // the others log and do nothing for an index outside the arrays.
    bool IsSkinOpen(int skinIndex, int partIndex) const;
    bool IsSkinOpen(int skinIndex) const;
    void OpenSkin(int slinIndex, int partIndex);       // for good; sets the "reminder" badge
    void OpenBonusSkin(int skinIndex, int partIndex);  // provisionally, until confirmed or reset
    void ConfirmBonusSkins();                          // keep and wear the pick-ups; saves
    void ResetBonusSkins();                            // take the pick-ups back; saves
    bool IsWeaponOpen(int index) const;
    void OpenWeapon(int index);
    void OpenAllSkinsAndWeapons();

    void Load();
    bool Save();  // false when the file could not be written (logged; the record stays in memory)

private:
    void CompleteShape();
};

}  // namespace game
