// Re-binding a separately made piece to a character's skeleton by bone names.
#include "CharacterTestSupport.h"
#include "characters/JerseyBoneBreaker.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;

// Plain pointers to a chain root > Spine > Neck. The rig owns none of them, so they are usable
// only while the engine they were created in is alive.
struct Rig {
    GameObject* root;
    GameObject* spine;
    GameObject* neck;
};

// Each call gives its bones the same names. The two rigs in the test can therefore be told apart
// by pointer only, which is what the expectations compare.
Rig MakeRig(const std::string& name) {
    GameObject& root = GameObject::Create(name);
    GameObject& spine = GameObject::Create("Spine", &root.transform());
    GameObject& neck = GameObject::Create("Neck", &spine.transform());
    return {&root, &spine, &neck};
}

TEST(JerseyBoneBreakerTest, BindsToTheTargetsBonesOfTheSameNameFirstRendererWins) {
    engine::Engine e;
    Rig target = MakeRig("Character");
    // Two renderers of the target use a bone named "Spine"; the first one's counts.
    GameObject& otherSpine = GameObject::Create("Spine", &target.root->transform());
    auto& r1 = GameObject::Create("Body", &target.root->transform()).AddComponent<SkinnedMeshRenderer>();
    r1.bones = {engine::Ref<engine::Transform>(&target.spine->transform())};
    auto& r2 = GameObject::Create("Arm", &target.root->transform()).AddComponent<SkinnedMeshRenderer>();
    // This renderer repeats the name Spine with a different transform and is the only one that
    // lists Neck. The test thus needs bones gathered from both renderers, with a later duplicate
    // not replacing the earlier entry.
    r2.bones = {engine::Ref<engine::Transform>(&otherSpine.transform()), engine::Ref<engine::Transform>(&target.neck->transform())};

    Rig jersey = MakeRig("Jersey");
    // The character has no bone of this name, so this is the one slot that cannot be matched.
    GameObject& missing = GameObject::Create("Tail", &jersey.root->transform());
    GameObject& piece = GameObject::Create("JerseyPiece", &jersey.root->transform());
    auto& renderer = piece.AddComponent<SkinnedMeshRenderer>();
    renderer.bones = {engine::Ref<engine::Transform>(&jersey.spine->transform()),
                      engine::Ref<engine::Transform>(&missing.transform()),
                      engine::Ref<engine::Transform>(&jersey.neck->transform())};
    // The root bone is a separate reference outside the bones list, so it has to be re-bound on
    // its own.
    renderer.rootBone = &jersey.spine->transform();
    auto& breaker = piece.AddComponent<game::JerseyBoneBreaker>();
    breaker.target = target.root;

    chartest::LogCapture log;
    e.Frame(1 / 60.f);  // its first frame re-binds, silently
    // An unmatched bone becomes null in its own slot instead of being dropped, so the list keeps
    // its length and Neck stays at index 2.
    ASSERT_EQ(renderer.bones.size(), 3u);
    EXPECT_EQ(renderer.bones[0].get(), &target.spine->transform());
    EXPECT_EQ(renderer.bones[1].get(), nullptr);
    EXPECT_EQ(renderer.bones[2].get(), &target.neck->transform());
    EXPECT_EQ(renderer.rootBone.get(), &target.spine->transform());
    EXPECT_FALSE(log.Has("Unable to map bone"));

    // The reporting form names each bone the target lacks.
    renderer.bones[1] = &missing.transform();
    // Slots 0 and 2 already hold the character's own bones by now, so only the Tail put back into
    // slot 1 is left to be reported.
    breaker.Activate();
    EXPECT_TRUE(log.Has("JerseyPiece"));
    EXPECT_TRUE(log.Has("Unable to map bone \"Tail\" to target skeleton."));
    EXPECT_EQ(renderer.bones[1].get(), nullptr);
}

}  // namespace
