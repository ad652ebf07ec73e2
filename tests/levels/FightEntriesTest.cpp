// The fight entries of a level file: enemies with platform, band and look, the spawners, weapon
// pickups and punching fists; their refusals; and what a level scene builds from them.
#include "LevelTestSupport.h"

#include "characters/Enemy.h"
#include "combat/EnemySpawner.h"
#include "combat/Fist.h"
#include "combat/WeaponBonusPickUp.h"
#include "flow/PushPanel.h"
#include "platform/engine/Layers.h"
#include "platform/render/Animator.h"

namespace {

using leveltest::Refusal;
using leveltest::Replace;
using content::CombatKind;
using content::LevelFile;
using engine::Vector3;

// Seven entries that the parser sorts into three lists: two enemies, one piece of course and four
// fights. Error messages count by place in this array, so the pickup is course[5] here although it
// is combat[2] after reading. The refusal cases edit exact pieces of this text, and adding or
// moving an entry changes the indices they expect.
const char* kFights = R"({
  "GameSettings": { "AutoPush": true },
  "launch": { "position": [0, 100, -4] },
  "finish": { "height": -20 },
  "spawnPoints": { "player": [0, 100, -4] },
  "course": [
    { "prefab": "Enemy", "position": [2.5, 60, 0], "skin": "bear", "band": [5, 4], "materials": "skin" },
    { "prefab": "Enemy", "position": [0.5, 100, -4.5], "platform": false },
    { "prefab": "GroundSlab", "position": [-4.5, 50, 0], "size": [8, 1, 6] },
    { "prefab": "EnemySpawner", "count": 2 },
    { "prefab": "CrashingEnemySpawner", "position": [0, 40, 0], "spawnPoint": [0, 35, 0], "skin": "clown" },
    { "prefab": "WeaponPickup", "position": [0, 45, 0], "kind": "Nunchucks" },
    { "prefab": "Fist", "position": [-1, 20, 0], "force": 12 }
  ]
})";



TEST(FightEntriesTest, TheEntriesReadIntoEnemiesAndFights) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(content::ParseLevelFile(kFights, "levels/test.json", file, &error)) << error;
    ASSERT_EQ(file.enemies.size(), 2u);
    EXPECT_EQ(file.enemies[0].position, Vector3(2.5f, 60, 0));
    EXPECT_EQ(file.enemies[0].skin.At(8), game::SkinName::bear);
    EXPECT_FLOAT_EQ(file.enemies[0].bandX, 5);
    EXPECT_FLOAT_EQ(file.enemies[0].bandZ, 4);
    // Writing "materials": "skin" turns the enemy look off, while the second enemy omits the key
    // and keeps it. The platform works the same way: it is there unless the entry says false.
    EXPECT_FALSE(file.enemies[0].enemyLook);
    EXPECT_TRUE(file.enemies[0].platform);
    EXPECT_FALSE(file.enemies[1].platform);
    EXPECT_TRUE(file.enemies[1].enemyLook);
    EXPECT_EQ(file.course.size(), 1u);
    // The fights keep their order in the file: spawner, crashing spawner, pickup, fist. The
    // indices used below depend on that.
    ASSERT_EQ(file.combat.size(), 4u);
    EXPECT_EQ(file.combat[0].kind, CombatKind::EnemySpawner);
    EXPECT_EQ(file.combat[0].count, 2);
    EXPECT_EQ(file.combat[1].kind, CombatKind::CrashingEnemySpawner);
    EXPECT_EQ(file.combat[1].spawnPoint, Vector3(0, 35, 0));
    EXPECT_EQ(file.combat[1].enemy.skin.At(0), game::SkinName::clown);
    // The entry stores its weapon as a plain integer, so the enum value is cast for the
    // comparison.
    EXPECT_EQ(file.combat[2].weapon, static_cast<int>(game::WeaponEquipper::Weapons::Nunchucks));
    EXPECT_FLOAT_EQ(file.combat[3].force, 12);
}

TEST(FightEntriesTest, RefusalsNameThePathAndWhatWasExpected) {
    const std::string valid = kFights;
    // Some cases lean on each other. Leaving out the pickup's kind is refused in the same words as
    // naming an unknown one. Inserting a second EnemySpawner makes it course[4], and the message
    // points back to the first at course[3]. A position on an EnemySpawner is refused as an
    // unknown key, since that prefab takes only a count.
    const std::pair<std::string, std::string> cases[] = {
        {Replace(valid, R"("kind": "Nunchucks")", R"("kind": "Sword")"),
         "levels/test.json: course[5].kind: expected one of Saw, Shotgun, GrenadeLauncher, Canister, Katana, ChainBall, "
         "Nunchucks, EnemyLimb"},
        {Replace(valid, R"(, "kind": "Nunchucks")", ""), "levels/test.json: course[5].kind: expected one of Saw, Shotgun"},
        {Replace(valid, R"("kind": "Nunchucks")", R"("kind": "None")"), "levels/test.json: course[5].kind: expected one of Saw"},
        {Replace(valid, R"("band": [5, 4])", R"("band": [5, -4])"),
         "levels/test.json: course[0].band: expected an array of 2 positive numbers"},
        {Replace(valid, R"("materials": "skin")", R"("materials": "gold")"),
         "levels/test.json: course[0].materials: expected one of enemy, skin"},
        {Replace(valid, R"("skin": "bear")", R"("skin": "bare")"), "levels/test.json: course[0].skin: expected one of random"},
        {Replace(valid, R"("count": 2)", R"("count": 2.5)"), "levels/test.json: course[3].count: expected a whole number from 1 to 100"},
        {Replace(valid, R"("count": 2)", R"("count": 2, "position": [0, 1, 0])"),
         "levels/test.json: course[3].position: expected one of the keys prefab, count"},
        {Replace(valid, R"({ "prefab": "EnemySpawner", "count": 2 },)",
                 R"({ "prefab": "EnemySpawner", "count": 2 }, { "prefab": "EnemySpawner" },)"),
         "levels/test.json: course[4].prefab: expected at most one EnemySpawner per level (course[3] is one)"},
        {Replace(valid, R"("prefab": "Fist", "position": [-1, 20, 0])", R"("prefab": "Fist")"),
         "levels/test.json: course[6].position: expected an array of 3 numbers"},
        {Replace(valid, R"("prefab": "Fist")", R"("prefab": "Fists")"),
         "levels/test.json: course[6].prefab: expected one of GroundSlab"},
    };
    for (const auto& [text, message] : cases) {
        const std::string error = Refusal(text);
        // Only the start of the message is compared, so expected texts may stop early, as
        // "expected one of GroundSlab" does. A prefab added further along in that list leaves
        // these cases intact.
        EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error.substr(0, 300);
    }
    // The list of prefabs names the fight entries too.
    EXPECT_NE(Refusal(Replace(valid, R"("prefab": "Fist")", R"("prefab": "Fists")")).find("CrashingEnemySpawner"),
              std::string::npos);
}

// The fixture supplies the engine, the scene and the user interface that the tests below reach as
// e, scene and ui. A test calls Build first to fill the scene from a parsed file.
class FightSceneTest : public leveltest::LevelFixture {};

TEST_F(FightSceneTest, ALevelBuildsItsEnemiesSpawnersPickupsAndFists) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(content::ParseLevelFile(kFights, "levels/test.json", file, &error)) << error;
    Build(file, 4);
    // Only the two placed enemies are listed at this point. The spawner's own two are not among
    // them, because nothing has been launched yet.
    ASSERT_EQ(scene.hub->Enemies.size(), 2u);
    game::Enemy* bear = scene.hub->Enemies[0].get();
    EXPECT_FLOAT_EQ(bear->_maxPositionX, 5);
    // This enemy asked for the materials of its skin, so it carries no custom ones. The second
    // enemy, with the default look, must have some.
    EXPECT_TRUE(bear->_customMaterials.empty());
    ASSERT_TRUE(bear->_platform);
    // The platform is centred 0.6 below the enemy's written position, at height 59.4 for an enemy
    // at 60. Measuring the length of the difference checks all three axes at once.
    EXPECT_NEAR(glm::length(bear->_platform->transform().position() - Vector3(2.5f, 60 - 0.6f, 0)), 0, 1e-3f);
    EXPECT_FALSE(scene.hub->Enemies[1]->_platform);  // on the launch platform, and asked for none
    EXPECT_FALSE(scene.hub->Enemies[1]->_customMaterials.empty());
    EXPECT_NE(engine::Find("spawn_point_enemy_2"), nullptr);
    ASSERT_TRUE(scene.hub->EnemySpawner);
    // Building hands over the count without using any of it up; the launch test below watches it
    // fall.
    EXPECT_EQ(scene.hub->EnemySpawner->_count, 2);
    EXPECT_NE(engine::FindObjectOfType<game::CrashingEnemySpawner>(), nullptr);
    auto* pickup = engine::FindObjectOfType<game::WeaponBonusPickUp>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->_weaponType, game::WeaponEquipper::Weapons::Nunchucks);
    auto* fist = engine::FindObjectOfType<game::Fist>();
    ASSERT_NE(fist, nullptr);
    EXPECT_FLOAT_EQ(fist->Force(), 12);
    ASSERT_TRUE(fist->_animator);
    // The fist waits with its animator switched off, and a hit is what switches it on. The state
    // is checked on both sides of the call so that an animator left running from the start would
    // fail.
    EXPECT_FALSE(fist->_animator->enabled());
    fist->OnCollisionEnter(engine::Collision{});
    EXPECT_TRUE(fist->_animator->enabled());
    // Once started it punches: the fist shoots out along the pad's up axis and comes back.
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        e->RunFrames(1);
        // The peak is kept over 40 frames because the punch returns: a single reading at the end
        // could find the fist back in its pad and miss the stroke.
        highest = std::max(highest, fist->transform().localPosition().y);
    }
    EXPECT_GT(highest, 0.4f);
}

TEST_F(FightSceneTest, TheLaunchStartsTheLevelsSpawner) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(content::ParseLevelFile(kFights, "levels/test.json", file, &error)) << error;
    Build(file, 4);
    // The scene gets two frames to start up before the panel is used.
    e->RunFrames(2);
    auto* panel = ui->PushPanel()->GetComponent<game::PushPanel>();
    ASSERT_NE(panel, nullptr);
    // The two calls belong in this order, since the click opens the power bar and Push then
    // launches from it.
    panel->StartClick();  // the start-button launch of this file: the power bar, then the push
    panel->Push();
    game::EnemySpawner* spawner = scene.hub->EnemySpawner.get();
    // The count falls below 2 when the first enemy is dropped, and the run stops there. It is
    // asserted because the totals below hold only for that moment; a later stop could find more
    // enemies in play.
    ASSERT_TRUE(e->RunUntil([&] { return spawner->_count < 2; }, 10));
    // The two placed ones and a dropped one; the level's pool parks the two still to come.
    int inPlay = 0, parked = 0;
    // The layer decides which counter goes up: the conditional yields the variable itself, so the
    // increment acts on either parked or inPlay. The five enemies found are split into three and
    // two.
    for (game::Enemy* enemy : engine::FindObjectsOfType<game::Enemy>())
        ++(enemy->gameObject().layer() == engine::Layers::Parked ? parked : inPlay);
    EXPECT_EQ(inPlay, 3);
    EXPECT_EQ(parked, 2);
}

TEST_F(FightSceneTest, TheShippedLevelsCarryTheirEnemiesAndLevelFourItsFights) {
    // These counts are exact, so adding an enemy to one of these level files means changing the
    // number here too.
    EXPECT_EQ(Load("level2.json").enemies.size(), 1u);
    EXPECT_EQ(Load("level3.json").enemies.size(), 2u);
    LevelFile four = Load("level4.json");
    EXPECT_EQ(content::LevelFilePath(4), content::LevelDirectory() + "/level4.json");
    bool spawner = false, crashing = false, pickup = false;
    // The flags only ever turn from false to true, so the order of the entries and any further
    // fights in the level do not matter, as long as all three kinds occur.
    for (const auto& c : four.combat) {
        spawner = spawner || c.kind == CombatKind::EnemySpawner;
        crashing = crashing || c.kind == CombatKind::CrashingEnemySpawner;
        pickup = pickup || c.kind == CombatKind::WeaponPickup;
    }
    EXPECT_TRUE(spawner && crashing && pickup);
}

}  // namespace
