// The progression store: first-run record, ownership queries at and beyond the edges, bonus pick-ups
// on a win and a loss, and the lifecycle across scene changes and restarts.
#include <gtest/gtest.h>

#include <memory>

#include "SaveTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "save/Data.h"
#include "save/GameDataCodec.h"
#include "save/GameDataJson.h"
#include "save/LoaderData.h"
#include "save/PreferenceKeys.h"
#include "save/SaveLoad.h"

using namespace game;
using engine::PreferenceStore;

namespace {

class LoaderDataTest : public ::testing::Test {
protected:
    // The engine is created in the initialiser list, but dir and log are declared earlier and so
    // are ready before it.
    LoaderDataTest() : engine_(std::make_unique<engine::Engine>()) {}

    // Each call adds another store, which loads the save file if there is one. A test that calls
    // it twice therefore sees in the second store what the first one saved.
    LoaderData& Store() { return engine::GameObject::Create("LoaderData").AddComponent<LoaderData>(); }

    // Quits the app and starts it again on the same data directory.
    void Restart() {
        // Must come first: the store saves on quit, and that needs the engine and its objects
        // alive.
        engine_->SendApplicationQuit();
        engine_.reset();
        // Preferences and SaveLoad keep static state that outlives the engine object, so both are
        // renewed by hand as a new process would have them.
        PreferenceStore::Reload();
        SaveLoad::Reset();
        engine_ = std::make_unique<engine::Engine>();
    }

    savetest::DataDir dir;
    savetest::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(LoaderDataTest, TheFirstRunRecord) {
    GameData d = LoaderData::FirstRunRecord();
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.selectedLevel, 1);
    EXPECT_EQ(d.money, 0);
    ASSERT_EQ(d.skins.size(), 10u);
    for (std::size_t s = 0; s < 10; ++s) {
        ASSERT_EQ(d.skins[s].parts.size(), 15u);
        // Only skin 0 is owned, with all 15 of its parts.
        for (bool owned : d.skins[s].parts) EXPECT_EQ(owned, s == 0) << s;
    }
    EXPECT_EQ(d.selectedSkin.selectedParts, SaveArray<int>(15, 0));
    EXPECT_EQ(d.weapons, (SaveArray<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(d.weapons.size(), static_cast<std::size_t>(LoaderData::kLaunchTools));
    // Clears the fields checked above and compares what remains with a default record, so any
    // other field given a first-run value fails here.
    GameData rest = d;
    rest.level = rest.selectedLevel = 0;
    rest.skins.SetNull();
    rest.weapons.SetNull();
    rest.selectedSkin.selectedParts.SetNull();
    EXPECT_EQ(rest, GameData{});
}

TEST_F(LoaderDataTest, AFreshDataDirectoryStartsFromTheFirstRunRecordAndWritesNothingUntilASave) {
    LoaderData& store = Store();
    EXPECT_EQ(LoaderData::Instance.get(), &store);
    EXPECT_EQ(store.Data, LoaderData::FirstRunRecord());
    EXPECT_TRUE(log.Has("Dosn't found saves"));
    EXPECT_TRUE(store._collectedBonusPartIndexes.empty());
    // Starting up must not create the file; the explicit Save below does.
    EXPECT_FALSE(SaveLoad::Existst());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(GameDataCodec::Read(savetest::ReadFile(SaveLoad::Path())), LoaderData::FirstRunRecord());
}

TEST_F(LoaderDataTest, OwnershipQueriesOutsideTheArraysAreFalse) {
    LoaderData& store = Store();
    struct Case {
        int skin, part;
        bool open;
    };
    // The pairs sit on both sides of each edge: part 14 is the last and 15 the first outside, skin
    // 9 the last and 10 the first outside. The integer extremes check that the range test itself
    // does not overflow.
    const Case parts[] = {{0, 0, true}, {0, 14, true}, {-1, 0, false}, {0, -1, false}, {0, 15, false},
                          {10, 0, false}, {1, 0, false}, {9, 14, false}, {INT32_MIN, INT32_MAX, false}};
    for (const auto& c : parts) EXPECT_EQ(store.IsSkinOpen(c.skin, c.part), c.open) << c.skin << "," << c.part;
    // The overload without a part asks about the whole skin; an index outside the array is not
    // open.
    const std::pair<int, bool> skins[] = {{0, true}, {1, false}, {9, false}, {10, false}, {-1, false}};
    for (const auto& [skin, open] : skins) EXPECT_EQ(store.IsSkinOpen(skin), open) << skin;
    // A skin with no parts counts as open.
    store.AllSkins()[4].parts = SaveArray<bool>::Empty();
    EXPECT_TRUE(store.IsSkinOpen(4));
    EXPECT_TRUE(store.IsWeaponOpen(0));
    EXPECT_FALSE(store.IsWeaponOpen(1));
    // Valid tools are 0 to 5, so 6 is the first index past the end.
    EXPECT_FALSE(store.IsWeaponOpen(6));
    EXPECT_FALSE(store.IsWeaponOpen(-1));
}

TEST_F(LoaderDataTest, OpenSkinSetsTheReminderOnlyForARealPart) {
    LoaderData& store = Store();
    // Written as 0 first, so that the reads below tell an untouched reminder (0) from a missing
    // key (-1) and from one that was set (1).
    PreferenceStore::SetInt(PreferenceKeys::kReminder, 0);
    // Each pair has one index just outside its array while the other is valid, so both must be
    // checked.
    for (auto [s, p] : {std::pair{-1, 0}, {0, 15}, {10, 3}, {3, -1}}) store.OpenSkin(s, p);
    EXPECT_EQ(PreferenceStore::GetInt(PreferenceKeys::kReminder, -1), 0);
    store.OpenSkin(4, 8);
    EXPECT_TRUE(store.IsSkinOpen(4, 8));
    EXPECT_EQ(PreferenceStore::GetInt(PreferenceKeys::kReminder, -1), 1);
    EXPECT_FALSE(SaveLoad::Existst());  // opening does not save
}

TEST_F(LoaderDataTest, OpenAllAndOpenWeapon) {
    LoaderData& store = Store();
    store.OpenWeapon(3);
    EXPECT_TRUE(store.IsWeaponOpen(3));
    store.OpenWeapon(6);  // outside: logged, nothing else
    EXPECT_TRUE(log.Has("OpenWeapon: no launch tool 6"));
    // Follows the single tool 3, so the loops below show that every other tool and skin is opened
    // as well.
    store.OpenAllSkinsAndWeapons();
    for (int s = 0; s < 10; ++s) EXPECT_TRUE(store.IsSkinOpen(s)) << s;
    for (int w = 0; w < LoaderData::kLaunchTools; ++w) EXPECT_TRUE(store.IsWeaponOpen(w)) << w;
}

TEST_F(LoaderDataTest, ABonusPickUpIsTakenBackOnALossAndKeptAndWornOnAWin) {
    for (bool win : {false, true}) {
        LoaderData& store = Store();
        // The part starts out worn from skin 0, which is what a loss must leave in place.
        ASSERT_EQ(store.SelectedSkin().selectedParts[11], 0);
        store.OpenBonusSkin(3, 11);  // left hand of skin 3
        EXPECT_TRUE(store.IsSkinOpen(3, 11));
        EXPECT_EQ(store.SelectedSkin().selectedParts[11], 0);  // not worn until confirmed
        ASSERT_EQ(store._collectedBonusPartIndexes.size(), 1u);
        // The first and last numbers are the skin and part given to OpenBonusSkin.
        EXPECT_EQ(store._collectedBonusPartIndexes[0], (PickedUpBonusSkin{3, 0, 11}));
        if (win) store.ConfirmBonusSkins();
        else store.ResetBonusSkins();
        EXPECT_EQ(store.IsSkinOpen(3, 11), win);
        EXPECT_EQ(store.SelectedSkin().selectedParts[11], win ? 3 : 0);
        // Both end in a save.
        GameData saved = GameDataCodec::Read(savetest::ReadFile(SaveLoad::Path()));
        EXPECT_EQ(saved, store.Data);
        // The next store would load this file; removing it lets the win start from the first-run
        // record too.
        std::filesystem::remove(SaveLoad::Path());
    }
}

TEST_F(LoaderDataTest, TwoPickUpsInOneBonusLevel) {
    // The file is not removed between passes. The loss goes first and its save takes the parts of
    // skin 5 back, so the win still begins without them.
    for (bool win : {false, true}) {
        LoaderData& store = Store();
        store.SelectedSkin().selectedParts[8] = 2;  // head worn from skin 2, torso from skin 0
        // Makes the worn head owned as well, so that a loss can be seen to leave ownership from
        // before the level alone.
        store.AllSkins()[2].parts[8] = true;
        store.OpenBonusSkin(5, 8);
        store.OpenBonusSkin(5, 7);
        if (win) store.ConfirmBonusSkins();
        else store.ResetBonusSkins();
        EXPECT_EQ(store.IsSkinOpen(5, 8), win);
        EXPECT_EQ(store.IsSkinOpen(5, 7), win);
        // A loss goes back to skin 2, the head worn before the level, and not to the default skin
        // 0.
        EXPECT_EQ(store.SelectedSkin().selectedParts[8], win ? 5 : 2);
        EXPECT_EQ(store.SelectedSkin().selectedParts[7], win ? 5 : 0);
        EXPECT_TRUE(store.IsSkinOpen(2, 8));
        EXPECT_TRUE(store._collectedBonusPartIndexes.empty());
    }
}

TEST_F(LoaderDataTest, OneBodyPartPickedUpTwice) {
    for (bool win : {false, true}) {
        LoaderData& store = Store();
        // Both pick-ups are for body part 8. On a loss the worn skin must return to 0, the one
        // from before the level, and not to 5, the pick-up in between.
        store.OpenBonusSkin(5, 8);
        store.OpenBonusSkin(7, 8);
        if (win) store.ConfirmBonusSkins();
        else store.ResetBonusSkins();
        EXPECT_EQ(store.IsSkinOpen(5, 8), win);
        // On a win both parts are owned although only one can be worn.
        EXPECT_EQ(store.IsSkinOpen(7, 8), win);
        EXPECT_EQ(store.SelectedSkin().selectedParts[8], win ? 7 : 0);  // the later pick-up wins
    }
}

TEST_F(LoaderDataTest, ATakeBackAfterAConfirmationRemovesNothing) {
    LoaderData& store = Store();
    store.OpenBonusSkin(6, 2);
    store.ConfirmBonusSkins();
    // Confirming empties the list of pick-ups, so this call has nothing to take back.
    store.ResetBonusSkins();
    EXPECT_TRUE(store.IsSkinOpen(6, 2));
    EXPECT_EQ(store.SelectedSkin().selectedParts[2], 6);
}

TEST_F(LoaderDataTest, APickUpOutsideTheArraysIsIgnored) {
    LoaderData& store = Store();
    // Skin 10 and part 15 are each one past the end, and the last call is negative in both. A
    // pick-up that gets into the list would later be used as an index.
    store.OpenBonusSkin(10, 0);
    store.OpenBonusSkin(0, 15);
    store.OpenBonusSkin(-1, -1);
    EXPECT_TRUE(store._collectedBonusPartIndexes.empty());
    // With an empty list the take-back must leave the record exactly as it was.
    store.ResetBonusSkins();
    EXPECT_EQ(store.Data, LoaderData::FirstRunRecord());
}

TEST_F(LoaderDataTest, PropertiesReadAndWriteTheRecordAndShareItsArrays) {
    LoaderData& store = Store();
    store.SetLevel(41);
    store.SetSelectedLevel(17);
    store.SetMoney(250);
    store.SetSelectedWeapon(2);
    store.SetRandomSelectedPart({4, 8});
    store.SetBonusSkin(5);
    store.SetInterShows(2);
    store.SetInterPart({6, 7});
    store.SetStartCount(9);
    store.SetFreeBonusTaken(true);
    store.SetInterProtection(true);
    // There is no setter for array elements: the accessor gives the record's own array, and the
    // write must show up in store.Data. Were it a copy, the change would be lost.
    store.SelectedSkin().selectedParts[8] = 9;
    store.AllSkins()[9].parts[8] = true;
    const GameData& d = store.Data;
    EXPECT_EQ(d.level, 41);
    EXPECT_EQ(d.selectedLevel, 17);
    EXPECT_EQ(d.money, 250);
    EXPECT_EQ(d.selectedWeapon, 2);
    EXPECT_EQ(d.randomSelectedPart, (PartInfo{4, 8}));
    EXPECT_EQ(d.bonusSkin, 5);
    EXPECT_EQ(d.interShows, 2);
    EXPECT_EQ(d.interPart, (PartInfo{6, 7}));
    EXPECT_EQ(d.startCount, 9);
    EXPECT_TRUE(d.freeBonusTaken && d.interProtection);
    EXPECT_EQ(d.selectedSkin.selectedParts[8], 9);
    EXPECT_TRUE(d.skins[9].parts[8]);
}

TEST_F(LoaderDataTest, ASaveAtASceneChangeIsThereInTheNextSceneAndAfterARestart) {
    // A function and not a stored list, because the engine made by Restart needs the scenes set
    // again.
    auto buildList = [] {
        return std::vector<engine::SceneEntry>{{"Start", [] { engine::GameObject::Create("LoaderData").AddComponent<LoaderData>(); }},
                                               {"Level 1", [] { engine::GameObject::Create("LoaderData").AddComponent<LoaderData>(); }}};
    };
    engine_->SetBuildList(buildList());
    engine_->LoadSceneNow(0);
    // A Ref, because the object is destroyed by the scene change and is tested for that
    // afterwards.
    engine::Ref<LoaderData> first = LoaderData::Instance;
    ASSERT_TRUE(first);
    first->SetLevel(2);
    first->SetMoney(75);
    first->OpenSkin(7, 4);
    ASSERT_TRUE(first->Save());  // every scene change is preceded by a save
    engine_->LoadScene(1);
    // LoadScene only requests the change; it happens within this frame, which ends the old store
    // and starts the new one.
    engine_->Frame(1 / 60.f);
    LoaderData* second = LoaderData::Instance.get();
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(first);  // the start scene's store is gone; this one loaded the file
    EXPECT_EQ(second->Level(), 2);
    EXPECT_EQ(second->Money(), 75);
    EXPECT_TRUE(second->IsSkinOpen(7, 4));
    EXPECT_TRUE(log.Has("Loaded: " + SaveLoad::Path()));

    second->SetMoney(80);  // saved when the app quits
    Restart();
    engine_->SetBuildList(buildList());
    engine_->LoadSceneNow(0);
    ASSERT_NE(LoaderData::Instance.get(), nullptr);
    EXPECT_EQ(LoaderData::Instance->Level(), 2);
    EXPECT_EQ(LoaderData::Instance->Money(), 80);
    // OpenSkin set the reminder in the preferences and not in the save file, so this shows that
    // they survive a restart too.
    EXPECT_EQ(PreferenceStore::GetInt(PreferenceKeys::kReminder), 1);
}

TEST_F(LoaderDataTest, AFailedSaveKeepsTheRecordAcrossScenesAndTheNextSaveThatWorksWritesIt) {
    // Every scene makes its own store, so no component carries the record from one scene to the
    // next.
    auto store = [] { engine::GameObject::Create("LoaderData").AddComponent<LoaderData>(); };
    engine_->SetBuildList({{"Start", store, {}}, {"Level 1", store, {}}, {"Level 2", store, {}}});
    engine_->LoadSceneNow(0);
    // A good save at level 1 comes first: it gives the failed saves a file that they must not
    // harm, and a value that would reveal a reload.
    ASSERT_TRUE(LoaderData::Instance->Save());
    const std::string before = savetest::ReadFile(SaveLoad::Path());

    // Saves fail from here until the limit is lifted with nullopt below.
    engine::Files::SimulateFullDiskAfter(10);
    LoaderData::Instance->SetLevel(2);
    LoaderData::Instance->SetMoney(75);
    EXPECT_FALSE(LoaderData::Instance->Save());
    EXPECT_EQ(SaveLoad::LastSaveError(), "No space left on device");
    engine_->LoadScene(1);
    engine_->Frame(1 / 60.f);
    // The new store must prefer the unsaved record to the older file on disk.
    EXPECT_EQ(LoaderData::Instance->Level(), 2);  // not the file's level 1
    EXPECT_EQ(LoaderData::Instance->Money(), 75);
    // A second change and a second failure show that the record kept in memory is updated each
    // time and not only at the first failure.
    LoaderData::Instance->SetLevel(3);
    EXPECT_FALSE(LoaderData::Instance->Save());
    engine_->LoadScene(2);
    engine_->Frame(1 / 60.f);
    EXPECT_EQ(LoaderData::Instance->Level(), 3);
    // Compared byte for byte: two failed saves have left the earlier file whole.
    EXPECT_EQ(savetest::ReadFile(SaveLoad::Path()), before);

    engine::Files::SimulateFullDiskAfter(std::nullopt);
    ASSERT_TRUE(LoaderData::Instance->Save());
    // A save that works clears the error of the one before.
    EXPECT_EQ(SaveLoad::LastSaveError(), std::nullopt);
    GameData saved = GameDataCodec::Read(savetest::ReadFile(SaveLoad::Path()));
    // Level 3 was set in the second scene and money 75 in the first, so the file holds the changes
    // from both.
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(saved.money, 75);
}

TEST_F(LoaderDataTest, ImportedLegacyDataReachesTheFileAtTheNextSave) {
    // Only two of the six tools are listed, so that the completion of short arrays can be checked.
    savetest::WriteFile(dir.app + "/data.json", R"({"level": 12, "money": 340, "weapons": [true, true]})");
    // Must exist before the store, which takes over the legacy record while it starts.
    engine::GameObject::Create("Data").AddComponent<Data>();
    LoaderData& store = Store();
    EXPECT_TRUE(log.Has("Dosn't found saves"));
    EXPECT_EQ(store.Level(), 12);
    EXPECT_EQ(store.Money(), 340);
    // The missing entries take first-run values, so the game can index them.
    EXPECT_EQ(store.Data.weapons, (SaveArray<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(store.IsSkinOpen(0));
    EXPECT_EQ(store.SelectedSkin().selectedParts.size(), 15u);
    EXPECT_FALSE(SaveLoad::Existst());  // not saved at once
    ASSERT_TRUE(store.Save());
    GameData saved = GameDataCodec::Read(savetest::ReadFile(SaveLoad::Path()));
    EXPECT_EQ(saved.level, 12);
    EXPECT_EQ(saved.money, 340);
    EXPECT_EQ(saved, store.Data);

    // Once there is a save file, the legacy data is not read again.
    savetest::WriteFile(dir.app + "/data.json", R"({"level": 99})");
    // A second store starts with the save file present; it would report 99 if it still read the
    // legacy file.
    EXPECT_EQ(Store().Level(), 12);
}

TEST_F(LoaderDataTest, WithoutLegacyDataTheConfiguredRecordIsKeptUnchanged) {
    LoaderData& store = Store();
    EXPECT_EQ(store.Data, LoaderData::FirstRunRecord());
    // Having no legacy data is a normal start and must not be logged as an error.
    EXPECT_FALSE(log.Has("Error with the loading of old data"));
}

TEST_F(LoaderDataTest, AnUnreadableSaveKeepsTheFirstRunRecordAndTheFile) {
    savetest::WriteFile(SaveLoad::Path(), "not a save");
    LoaderData& store = Store();
    EXPECT_EQ(store.Data, LoaderData::FirstRunRecord());
    // The file is moved aside under a name with this prefix. The assertion on the count guards the
    // use of aside[0] below.
    auto aside = dir.Files("savedGames.gd.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Has("kept as " + aside[0]));
    store.SetLevel(3);
    // Writes a new file under the usual name; the check below shows that the one set aside is not
    // overwritten.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(savetest::ReadFile(aside[0]), "not a save");
}

TEST_F(LoaderDataTest, ARecordWithShortArraysIsCompletedFromTheFirstRunRecord) {
    // An old record that is short in several ways: two skins where ten are needed, two parts in
    // the first, two tools, and no selected parts at all. The second skin has 20 parts, five more
    // than usual.
    GameData old;
    old.level = 4;
    old.skins = SaveArray<Skin>{Skin{SaveArray<bool>{true, true}}, Skin{SaveArray<bool>(20, true)}};
    old.weapons = SaveArray<bool>{false, true};
    savetest::WriteFile(SaveLoad::Path(), GameDataCodec::Write(old));
    LoaderData& store = Store();
    EXPECT_EQ(store.Level(), 4);
    // Stops here if the skins were not filled up, since the lines below index them.
    ASSERT_EQ(store.AllSkins().size(), 10u);
    EXPECT_TRUE(store.IsSkinOpen(0));                    // completed with the owned default skin
    EXPECT_EQ(store.AllSkins()[1].parts.size(), 20u);    // longer arrays are left alone
    EXPECT_FALSE(store.IsSkinOpen(2, 0));
    // Entry 0 stays false although the first-run record has true there: completion adds missing
    // entries and does not change existing ones.
    EXPECT_EQ(store.Data.weapons, (SaveArray<bool>{false, true, false, false, false, false}));
    // The array was null in the file, so all 15 entries come from the first-run record.
    EXPECT_EQ(store.SelectedSkin().selectedParts, SaveArray<int>(15, 0));
}
