// Spikes pop out when anything hits their block; a body falling on them breaks like on ground.
#include "characters/CharacterTestSupport.h"
#include "content/course/CoursePrefabs.h"
#include "level_objects/Spikes.h"

namespace {

TEST(SpikesTest, AnyHitPopsTheSpikesToTheSamePlace) {
    chartest::Level level(false);
    engine::GameObject& block = content::MakeSpikeBlock({0, 0, 0}, {2, 0.5f, 2}, 0.4f);
    auto* spikes = block.GetComponent<game::Spikes>();
    EXPECT_EQ(spikes->_spikes->localPosition(), engine::Vector3(0, -0.4f, 0));
    // A crate dropped on it.
    engine::GameObject& crate = engine::GameObject::Create("Crate");
    crate.transform().SetPosition({0, 2, 0});
    crate.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(0.5f));
    crate.AddComponent<engine::Rigidbody>();
    level.RunUntil([&] { return spikes->_spikes->localPosition() == engine::Vector3(0); }, 2);
    EXPECT_EQ(spikes->_spikes->localPosition(), engine::Vector3(0));
    spikes->OnCollisionEnter(engine::Collision{});
    EXPECT_EQ(spikes->_spikes->localPosition(), engine::Vector3(0));
}

}  // namespace
