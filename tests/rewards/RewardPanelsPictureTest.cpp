// The finish panel and the part offer through the GL renderer with SDL's offscreen driver: the
// panel's buttons show where they are laid out and the spinning part model reads over the panel.
// Skipped when no GL context can be made. RAGFALL_REWARDS_SHOT=PREFIX keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "RewardsTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Light.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/OffscreenGL.h"

using namespace game;

namespace {

struct Pixel {
    int r, g, b;
};

class RewardPanelsPictureTest : public OffscreenGLTest {
protected:
    // Opens the hidden window and gives the fixture's level a renderer, a camera and a canvas.
    bool Render(rewardstest::Level& l) {
        engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o)) return false;
        l.engine->AddSystem<engine::GLRenderSystem>();
        l.camera->AddComponent<engine::Camera>();
        l.camera->transform().SetPosition({0, 0, -10});
        l.camera->transform().SetRotation(engine::math::Identity());
        engine::GameObject& sun = engine::GameObject::Create("Sun");
        sun.AddComponent<engine::Light>();
        sun.transform().SetEulerAngles({50, -30, 0});
        l.ui->gameObject().AddComponent<engine::Canvas>();
        return true;
    }
    void Shoot(const char* name) {
        ASSERT_TRUE(engine::Screenshot::Read(rgba, w, h));
        if (const char* keep = std::getenv("RAGFALL_REWARDS_SHOT"))
            engine::Screenshot::SavePng(std::string(keep) + name + ".png");
    }
    Pixel At(float sx, float sy) const {
        int x = static_cast<int>(sx), y = h - 1 - static_cast<int>(sy);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // How far the colour at a screen point is from the backdrop at the left edge of the same row.
    int ContrastWithBackdrop(const engine::Vector2& at) const {
        Pixel p = At(at.x, at.y), b = At(4, at.y);
        return std::abs(p.r - b.r) + std::abs(p.g - b.g) + std::abs(p.b - b.b);
    }

    engine::Window window;  // outlives the level's engine, whose renderer frees GL objects in it
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
};

}  // namespace

TEST_F(RewardPanelsPictureTest, TheFinishPanelShowsItsButtonsAndThePartModel) {
    rewardstest::Level l(2, "Level 1", true);
    if (!Render(l)) GTEST_SKIP() << "no GL context here";
    l.SetReward(45);
    l.store->SetRandomSelectedPart({1, kHead});
    l.rig.panel->Open();
    ASSERT_TRUE(l.RunUntil([&] { return l.rig.nextButton->activeInHierarchy(); }, 3));
    l.Frames(2);
    Shoot("finish");
    // The doubling button is green, the next button grey, each around its label.
    const engine::Rect d = engine::RectTransform::Of(l.rig.doubling->gameObject()).screenRect();
    Pixel green = At(d.x + 10, d.y + d.height / 2);
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b + 40);
    const engine::Rect n = engine::RectTransform::Of(*l.rig.nextButton).screenRect();
    Pixel grey = At(n.x + 10, n.y + n.height / 2);
    EXPECT_NEAR(grey.r, grey.b, 40);
    EXPECT_GT(grey.r, 90);
    // The head model stands at its anchor in front of the camera and shows through the panel.
    auto* cam = l.camera->GetComponent<engine::Camera>();
    const engine::Vector3 s = cam->WorldToScreenPoint(l.rig.panel->ShownPart()->transform().position());
    EXPECT_GT(ContrastWithBackdrop({s.x, s.y}), 60);
}

TEST_F(RewardPanelsPictureTest, TheOfferShowsThePartLarge) {
    rewardstest::Level l(3, "Level 1", true);
    if (!Render(l)) GTEST_SKIP() << "no GL context here";
    l.store->SetRandomSelectedPart({4, kTorso});
    l.rig.showcase->Show();
    l.Seconds(2.2f);
    Shoot("offer");
    auto* cam = l.camera->GetComponent<engine::Camera>();
    const engine::Vector3 s = cam->WorldToScreenPoint(l.rig.showcase->ShownPart()->transform().position());
    EXPECT_GT(ContrastWithBackdrop({s.x, s.y}), 60);
    const engine::Rect skip = engine::RectTransform::Of(*l.rig.skipButton).screenRect();
    EXPECT_GT(At(skip.x + 10, skip.y + skip.height / 2).r, 90);
}
