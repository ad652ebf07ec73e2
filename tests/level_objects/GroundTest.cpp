// The surface marker's own reaction: one sound for the first touch of a player's part, by type.
#include "characters/CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "level_objects/Ground.h"
#include "save/BodyPartIndex.h"

namespace {

using game::AudioManager;
using game::Ground;
using Type = Ground::ObstaclesType;

// Feeds body parts straight into Ground::Collision and reads the outcome from IsHited and the
// level's audio play count. The table pairs a surface type with its expected sound; `sound` is
// compared only when `sounds` is true, so the empty value in silent rows carries no meaning.
struct SoundCase {
    Type type;
    bool sounds;
    AudioManager::SoundTypes sound;
};

TEST(GroundTest, FirstTouchOfAPlayerPartPlaysTheSurfaceSoundOnce) {
    const SoundCase cases[] = {
        {Type::Saw, true, AudioManager::SoundTypes::Chainsaw},
        {Type::Parachute, true, AudioManager::SoundTypes::Parachute},
        {Type::Glass, true, AudioManager::SoundTypes::Glass},
        {Type::Ground, false, {}},
        {Type::Fist, false, {}},
    };
    chartest::Level level;
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    engine::GameObject& part = chartest::Parts(player)[game::kHead]->gameObject();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new surface for each case, because the hit mark from one case would otherwise carry
        // into the next.
        auto& ground = engine::GameObject::Create("Surface").AddComponent<Ground>(c.type);
        // The play count keeps growing across cases on the shared level, so each case checks the
        // difference: Saw takes it from 0 to 1, Parachute from 1 to 2.
        const int before = level.audio->PlayCount();
        ground.Collision(part);
        ground.Collision(part);
        // Silent types are marked as hit too.
        EXPECT_TRUE(ground.IsHited());
        EXPECT_EQ(level.audio->PlayCount() - before, c.sounds ? 1 : 0);
        if (c.sounds) {
            EXPECT_EQ(level.audio->LastPlayed(), c.sound);
        }
    }
}

TEST(GroundTest, AnEnemyPartLeavesTheSurfaceReadyForThePlayer) {
    chartest::Level level;
    auto* enemy = content::SpawnEnemy({5, 0, 0}).GetComponent<game::Enemy>();
    game::Player& player = chartest::SpawnPlayer({0, 0, 0});
    level.Frames(1);
    auto& glass = engine::GameObject::Create("Glass").AddComponent<Ground>(Type::Glass);
    // The enemy must touch first: the same surface then has to sound for the player's torso.
    glass.Collision(chartest::Parts(*enemy)[game::kTorso]->gameObject());
    EXPECT_FALSE(glass.IsHited());
    EXPECT_EQ(level.audio->PlayCount(), 0);
    glass.Collision(chartest::Parts(player)[game::kTorso]->gameObject());
    EXPECT_TRUE(glass.IsHited());
    EXPECT_EQ(level.audio->PlayCount(), 1);
}

}  // namespace
