// The root follows the body it is connected to, keeping the offset taken when the target was set.
#include <gtest/gtest.h>

#include "characters/ParentConnector.h"
#include "platform/engine/Engine.h"

namespace {

using engine::Vector3;

TEST(ParentConnectorTest, RootFollowsTheChildWhichStaysPut) {
    engine::Engine e;
    engine::GameObject& root = engine::GameObject::Create("Root");
    root.transform().SetPosition({0, 1, 0});
    engine::GameObject& child = engine::GameObject::Create("Pelvis", &root.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    auto& connector = root.AddComponent<game::ParentConnector>();
    connector.SetTarget(&child.transform());
    EXPECT_EQ(connector.Offset(), Vector3(0, 1, 0));
    child.transform().SetPosition({5, -3, 2});
    connector.FixedUpdate();
    EXPECT_NEAR(glm::distance(root.transform().position(), Vector3(5, -4, 2)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(child.transform().position(), Vector3(5, -3, 2)), 0, 1e-5f);
    // Disabled, it leaves the root alone.
    connector.SetEnabled(false);
    child.transform().SetPosition({9, 9, 9});
    e.RunFrames(3);
    EXPECT_NEAR(glm::distance(root.transform().position(), Vector3(5, -4, 2)), 0, 1e-5f);
    // Without a target it does nothing.
    connector.SetTarget(nullptr);
    connector.FixedUpdate();
}

}  // namespace
