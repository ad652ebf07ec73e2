// The part model the reward screens show: one copy made with the level, dressed as each part.
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "rewards/ShownPartModel.h"
#include "rewards/WorldObjectToScreen.h"
#include "save/BodyPartIndex.h"

using namespace game;
using rewardstest::Level;

namespace {

// Reads the filter on the model's first child, where these part prefabs carry their mesh. The
// model must have a child with a MeshFilter, because both results are dereferenced directly.
const engine::MeshFilter& MeshOf(const engine::GameObject& model) {
    return *model.transform().children().front()->gameObject().GetComponent<engine::MeshFilter>();
}

}  // namespace

TEST(ShownPartModelTest, EveryPartShowsInTheOneCopyMadeWithTheLevelAsANewCopyWouldLook) {
    Level l(2, "Level 1", true);
    ShownPartModel shown;
    shown.Prepare();
    l.Frames(1);
    // Counted once the copy exists, so the same count after the loop proves that changing parts
    // neither added a transform nor left one behind.
    const std::size_t objects = engine::FindObjectsOfType<engine::Transform>(true).size();
    const engine::GameObject* kept = nullptr;
    // The torso of skin 1 comes first and last: the copy must also return to an earlier look after
    // being a head and a thigh.
    for (PartInfo part : {PartInfo{1, kTorso}, PartInfo{4, kHead}, PartInfo{9, kLeftThigh}, PartInfo{1, kTorso}}) {
        SCOPED_TRACE(part.skinIndex * 100 + part.partIndex);
        const engine::GameObject& prefab = *l.catalogue->Skin(part.skinIndex)->GetPartByIndex(part.partIndex).prefab;
        engine::GameObject& model = shown.Show(prefab, {1, 2, 3});
        // The first pass sets the reference; later passes must return that same object, compared
        // by address.
        if (!kept) kept = &model;
        EXPECT_EQ(&model, kept);
        EXPECT_TRUE(model.activeInHierarchy());
        EXPECT_EQ(model.transform().position(), engine::Vector3(1, 2, 3));
        EXPECT_EQ(model.transform().localScale(), prefab.transform().localScale());
        EXPECT_NE(model.GetComponent<WorldObjectToScreen>(), nullptr);
        const engine::Transform& mesh = *model.transform().children().front();
        const engine::Transform& like = *prefab.transform().children().front();
        EXPECT_EQ(MeshOf(model).mesh, MeshOf(prefab).mesh);
        EXPECT_EQ(mesh.localPosition(), like.localPosition());
        EXPECT_EQ(mesh.localScale(), like.localScale());
        EXPECT_EQ(mesh.gameObject().GetComponent<engine::MeshRenderer>()->material(),
                  like.gameObject().GetComponent<engine::MeshRenderer>()->material());
        l.Frames(1);
    }
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), objects);
    // A model of another make is a new copy, which goes when it is hidden; the kept one waits.
    engine::GameObject& odd = l.engine->CreateTemplate("odd part");
    // The filter and renderer sit on the root and there is no child, unlike the catalogue prefabs,
    // so the kept copy cannot be dressed as this one.
    odd.AddComponent<engine::MeshFilter>();
    odd.AddComponent<engine::MeshRenderer>();
    // Held as a Ref because the object is destroyed below; the Ref then tests false, where a plain
    // pointer would dangle.
    engine::Ref<engine::GameObject> other(&shown.Show(odd, {0, 0, 0}));
    EXPECT_NE(other.get(), kept);
    EXPECT_FALSE(kept->activeSelf());
    shown.Hide();
    l.Frames(1);
    EXPECT_FALSE(other);
    EXPECT_EQ(shown.Shown(), nullptr);
}
