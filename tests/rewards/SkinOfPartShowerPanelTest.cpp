// The full-screen part offer: fitting the model, nothing to offer, the skip button's delay.
#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace game;
using rewardstest::Level;

TEST(SkinOfPartShowerPanelTest, AWideOrTallModelIsScaledToFit) {
    struct Case {
        float halfWidth, halfHeight, scale;
    };
    // The limits apply to width and height separately, yet a model too big both ways gets 0.5 and
    // not 0.5 * 0.5 = 0.25: one uniform scale is chosen, not one after the other.
    for (const Case& c : std::vector<Case>{{0.56f, 0.2f, 0.5f}, {0.2f, 0.62f, 0.5f}, {0.2f, 0.2f, 1.0f},
                                           {0.56f, 0.62f, 0.5f}}) {
        Level l(2);
        // The camera looks along z so the model's world box keeps its own width and height.
        l.camera->transform().SetPosition(l.rig.showcase->_point->position() + engine::Vector3(0, 0, -5));
        engine::GameObject& t = l.engine->CreateTemplate("wide part");
        t.AddComponent<EulerRotater>();
        // Box takes full sizes, so a half width of 0.56 makes a box 1.12 wide.
        t.AddComponent<engine::MeshFilter>().mesh =
            std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({c.halfWidth * 2, c.halfHeight * 2, 0.1f}));
        t.AddComponent<engine::MeshRenderer>();
        // The catalogue entry must point at the template before Show, which makes its model from
        // the candidate's prefab.
        l.catalogue->_prices[1].GetPartByIndex(kTorso).prefab = &t;
        l.store->SetRandomSelectedPart({1, kTorso});
        l.rig.showcase->Show();
        engine::GameObject* model = l.rig.showcase->ShownPart();
        ASSERT_NE(model, nullptr);
        EXPECT_NEAR(model->transform().localScale().x, c.scale, 1e-4) << c.halfWidth << " " << c.halfHeight;
        EXPECT_EQ(model->GetComponent<EulerRotater>()->Speed(), engine::Vector3(0, 120, 0));
    }
}

TEST(SkinOfPartShowerPanelTest, AnOwnedOrMissingCandidateClosesAtOnceAndTheFinishPanelGoesOn) {
    // The first candidate is the part opened just below, so it is already owned; the all-zero one
    // is the missing candidate.
    for (PartInfo part : {PartInfo{1, kTorso}, PartInfo{0, 0}}) {
        Level l(3);
        l.store->OpenSkin(1, kTorso);
        l.store->SetRandomSelectedPart(part);
        l.rig.showcase->Show();
        EXPECT_FALSE(l.rig.showcase->gameObject().activeSelf());
        EXPECT_EQ(l.rig.showcase->ShownPart(), nullptr);
        // No frame has run since Show, so the hand-over must happen inside that call.
        EXPECT_TRUE(l.rig.panel->HandedOver());
    }
}

TEST(SkinOfPartShowerPanelTest, TheSkipButtonAppearsAfterTwoSeconds) {
    Level l(3);
    l.store->SetRandomSelectedPart({1, kHead});
    l.rig.showcase->Show();
    // 1.9 seconds and then 2.1 in total bracket the two-second delay, with 0.1 to spare on each
    // side for frame steps.
    l.Seconds(1.9f);
    EXPECT_FALSE(l.rig.skipButton->activeSelf());
    l.Seconds(0.2f);
    EXPECT_TRUE(l.rig.skipButton->activeSelf());
    // Closing keeps the model: it goes with the scene.
    engine::GameObject* model = l.rig.showcase->ShownPart();
    l.rig.showcase->Close();
    // A destroyed object goes at the end of a frame, so the model is compared only after one has
    // run.
    l.Frames(1);
    EXPECT_EQ(l.rig.showcase->ShownPart(), model);
}
