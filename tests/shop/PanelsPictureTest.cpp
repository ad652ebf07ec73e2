// The game's own scenes through the GL renderer (SDL's offscreen driver): the shop with a bought
// piece on the preview and the weapons sheet, and the finish panel of a level and of the bonus level
// with nothing over its title, money or NEXT (no level board, no bonus board, no banner). Skipped
// when no GL context can be made. RAGFALL_PANELS_SHOT=PREFIX keeps the pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "content/SceneBuilders.h"
#include "content/panels/ShopPanels.h"
#include "flow/PushPanel.h"
#include "flow/Tablo.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/RectTransform.h"
#include "rewards/FinishPanel.h"
#include "rewards/SkinCollectUI.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"
#include "support/OffscreenGL.h"

namespace {

// One pixel's channels, 0 to 255, widened from bytes to int so that they compare as numbers and
// print as numbers when a check fails.
struct Pixel {
    int r, g, b;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 10 and one starting at x 10 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

engine::Rect RectOf(engine::GameObject* o) { return engine::RectTransform::Of(*o).screenRect(); }

// Searches depth first below `root`, which is not tested itself, and returns the first match or
// null. It keeps the search for a common name such as "Title" inside one panel.
engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    for (engine::Transform* t : root->transform().children()) {
        if (t->gameObject().name() == name) return &t->gameObject();
        if (engine::GameObject* deeper = Child(&t->gameObject(), name)) return deeper;
    }
    return nullptr;
}

// Gives each test its own data directory and a way from scene to pixels. Start has to succeed
// first, then Open loads a scene and Shoot fills `rgba`, `w` and `h`. At and GoldPixels read that
// last picture, so they are meaningless before a Shoot and out of date once the scene changes.
// Rectangles and pixel positions share screen coordinates, with y counted from the bottom.
class PanelsPictureTest : public OffscreenGLTest {
protected:
    void SetUp() override {
        OffscreenGLTest::SetUp();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/ragfall-panels-picture-XXXXXX";
        dir = mkdtemp(pattern);
        engine::Paths::SetPersistentDataPath(dir);
        engine::Paths::SetDataPath(dir);
        // Reloaded only after the paths have changed, so the store reads from the new directory;
        // the flag is set after that so the reload cannot discard it.
        engine::PreferenceStore::Reload();
        engine::PreferenceStore::SetInt("IsBonusTutorialShown", 1);
        // A fixed seed keeps random choices the same from run to run, which the pixel checks need.
        engine::Random::Seed(4);
    }
    void TearDown() override {
        // The engine goes first, while the window is still open, and the directory is removed
        // last, after the preferences have been reloaded.
        e.reset();
        engine::Services::Shutdown();
        engine::PreferenceStore::Reload();
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot hide the test's own
        // result.
        std::filesystem::remove_all(dir, ec);
        OffscreenGLTest::TearDown();
    }
    // The game's build list in a hidden window, with the house banner; false without GL.
    bool Start() {
        engine::WindowOptions o;
        o.hidden = true;
        // Frames need not wait for a display that nobody sees.
        o.vsync = false;
        if (!window.Open(o)) return false;
        e = std::make_unique<engine::Engine>();
        e->AddSystem<engine::ServicesSystem>();
        e->AddSystem<engine::GLRenderSystem>();
        engine::AdvertisingOverlay::Create();
        e->SetBuildList(content::MakeBuildList());
        return true;
    }
    // Scene `name` with the given level and coins.
    void Open(const std::string& name, int level, int money) {
        // The store is fetched and filled after the load, and the frames that follow let the scene
        // show the new level and coins. The level here is the saved one and may differ from the
        // scene's, as with "Level 2" opened at level 8.
        e->LoadSceneNow(engine::SceneManager::BuildIndexOf(name));
        game::LoaderData* store = game::LoaderData::Instance.get();
        // A fatal check in a helper leaves only the helper, not the test, which is why the tests
        // check their UI again.
        ASSERT_NE(store, nullptr);
        store->SetLevel(level);
        store->SetMoney(money);
        e->RunFrames(30);
    }
    void Shoot(const char* name) {
        // Draws one more frame so that the picture holds the latest state, including changes made
        // since the last frame.
        e->Frame(1.0f / 60);
        ASSERT_TRUE(engine::Screenshot::Read(rgba, w, h));
        // The variable is a plain prefix: "out/" and "shop" give out/shop.png.
        if (const char* keep = std::getenv("RAGFALL_PANELS_SHOT")) engine::Screenshot::SavePng(std::string(keep) + name + ".png");
    }
    // The point must lie inside the picture, as nothing here checks the range.
    Pixel At(float sx, float sy) const {
        // Screen y grows upwards while the picture's rows start at the top. In a 1280 by 720
        // picture the point (10, 0) is in row 719, at byte (719 * 1280 + 10) * 4 = 3681320.
        int x = static_cast<int>(sx), y = h - 1 - static_cast<int>(sy);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int GoldPixels(const engine::Rect& r) const {
        int n = 0;
        // Samples every second pixel both ways, one pixel in from the edge, so the result is about
        // a quarter of the real number of gold pixels.
        for (float y = r.y + 1; y < r.yMax() - 1; y += 2)
            for (float x = r.x + 1; x < r.xMax() - 1; x += 2) {
                const Pixel p = At(x, y);
                // The comparison adds 0 or 1. White passes the red and green limits but fails on
                // blue, so pale lettering is not counted.
                n += p.r > 200 && p.g > 150 && p.b < 110;
            }
        return n;
    }
    // Where the level board's lettering shows on the screen, if it does.
    bool TabloRect(engine::Rect& out) const {
        game::Tablo* tablo = engine::FindObjectOfType<game::Tablo>();
        engine::Camera* cam = engine::Camera::main();
        if (!tablo || !cam) return false;
        bool any = false;
        // The limits start inside out, so the first visible corner sets all four. If there is
        // none, `out` holds nonsense and the false result tells the caller to ignore it.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto* r : tablo->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                // The low three bits of i pick the signs, giving each corner of the box once: i =
                // 5 is binary 101, so x and z are positive and y is negative.
                const engine::Vector3 c = b.center + engine::Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * b.extents;
                const engine::Vector3 s = cam->WorldToScreenPoint(c);
                // A corner behind the camera would project to a misleading place, so it is left
                // out of the rectangle.
                if (s.z <= 0) continue;
                any = true;
                x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
            }
        }
        out = {x0, y0, x1 - x0, y1 - y0};
        return any;
    }

    std::string dir;
    engine::Window window;  // outlives the engine, whose renderer frees GL objects in it
    std::unique_ptr<engine::Engine> e;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
};

}  // namespace

TEST_F(PanelsPictureTest, TheShopShowsABoughtPieceOnThePreviewAndTheToolsLeaveTheCharacterInSight) {
    if (!Start()) GTEST_SKIP() << "no GL context here";
    Open("Level 2", 8, 2000);
    game::UI* ui = game::UI::Instance.get();
    ASSERT_NE(ui, nullptr);
    // The launch screen's rewarded coins stay clear of the level caption and the balance.
    const engine::Rect more = RectOf(engine::Find("MoreCoinsButton"));
    EXPECT_FALSE(Overlap(more, RectOf(engine::Find("LevelText"))));
    EXPECT_FALSE(Overlap(more, RectOf(engine::Find("Money"))));
    ui->OpenShop();
    game::Shop* shop = ui->SkinShop();
    shop->SeeSkin(1);
    shop->SelectSkinPart(game::kHead);
    e->RunFrames(20);
    ASSERT_NE(shop->Preview(), nullptr);
    Shoot("shop");
    // The preview stands in its window, over the panel: its middle differs from the panel there.
    engine::Camera* cam = engine::Camera::main();
    const engine::Rect window = RectOf(engine::Find("PreviewWindow"));
    const engine::Vector3 head = cam->WorldToScreenPoint(shop->Preview()->transform().position());
    EXPECT_GT(head.y, window.y);
    EXPECT_LT(head.y, window.yMax());
    const engine::Rect part = RectOf(engine::Find("Part" + std::to_string(game::kHead)));
    // y counts from the bottom, so this point is 8 pixels above the button's lower edge, halfway
    // across, where the status shows.
    const Pixel worn = At(part.x + part.width / 2, part.y + 8);
    EXPECT_GT(worn.g, worn.r) << "the green USED of the worn head";
    ui->CloseShop();

    ui->OpenWeapons();
    e->RunFrames(10);
    Shoot("weapons");
    // The sheet covers the lower half only; the character stands above it.
    const engine::Rect sheet = RectOf(ui->Weapons());
    // In spite of its name this is the position of the selected launch tool, projected to the
    // screen.
    const engine::Vector3 pelvis = cam->WorldToScreenPoint(ui->LaunchPanel()->SelectedWeapon()->transform().position());
    EXPECT_LT(sheet.yMax(), static_cast<float>(h) * 0.55f);
    EXPECT_GT(pelvis.y, sheet.yMax()) << "the tool in view stands in sight above the sheet";
    engine::AdvertisingOverlay* overlay = engine::FindObjectOfType<engine::AdvertisingOverlay>(true);
    ASSERT_TRUE(overlay && overlay->bannerShown());
    EXPECT_FALSE(Overlap(RectOf(overlay->banner()), RectOf(engine::Find("WeaponsPanel")))) << "the banner stays";
}

TEST_F(PanelsPictureTest, NothingCoversTheFinishPanelsTitleMoneyOrNext) {
    if (!Start()) GTEST_SKIP() << "no GL context here";
    // Both scenes run in one window and one engine, so the second load also replaces what the
    // first left behind.
    for (const char* scene : {"Level 2", "Bonus 1"}) {
        SCOPED_TRACE(scene);
        Open(scene, 2, 100);
        game::UI* ui = game::UI::Instance.get();
        ASSERT_NE(ui, nullptr);
        ui->PushPanel()->SetActive(false);  // as the launch left it
        ui->OpenFinishPanel();
        game::FinishPanel* finish = ui->FinishPanel();
        engine::GameObject* next = finish->_nextButton.get();
        engine::GameObject* bonus = engine::Find("BonusBG");
        // Either NEXT or the bonus background may come up first, so the wait ends on whichever
        // does. Only some scenes have the latter, hence the null check.
        ASSERT_TRUE(e->RunUntil([&] { return next->activeInHierarchy() || (bonus && bonus->activeInHierarchy()); }, 5));
        e->RunFrames(10);
        Shoot(scene[0] == 'B' ? "finish-bonus" : "finish-level");
        const engine::Rect title = RectOf(Child(&finish->gameObject(), "Title"));
        const engine::Rect money = RectOf(finish->_moneyText.get());
        const engine::Rect nextRect = RectOf(next);
        EXPECT_GT(GoldPixels(title), 20) << "the title reads";
        EXPECT_GT(GoldPixels(money), 3) << "the balance reads";
        // The banner is up, below NEXT.
        engine::AdvertisingOverlay* overlay = engine::FindObjectOfType<engine::AdvertisingOverlay>(true);
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->bannerShown());
        const engine::Rect banner = RectOf(overlay->banner());
        EXPECT_FALSE(Overlap(banner, nextRect));
        // The wait above can end without NEXT, and then there is no button face to sample.
        if (next->activeInHierarchy()) {
            const Pixel low = At(nextRect.x + nextRect.width / 2, nextRect.y + nextRect.height * 0.12f);
            // Grey has nearly equal red and blue. Something gold over the button, say 210 and 100,
            // would differ by 110 and fail; the next check rules out black.
            EXPECT_NEAR(low.r, low.b, 45) << "NEXT's own grey at its bottom edge";
            EXPECT_GT(low.r, 70);
        }
        // The bonus board has gone, the level board is elsewhere.
        if (auto* board = engine::FindObjectOfType<game::SkinCollectUI>(true)) {
            EXPECT_FALSE(board->gameObject().activeInHierarchy());
        }
        engine::Rect tablo;
        // A board wholly behind the camera, or absent, cannot cover anything, so there is nothing
        // to compare.
        if (TabloRect(tablo)) {
            EXPECT_FALSE(Overlap(tablo, title));
            EXPECT_FALSE(Overlap(tablo, nextRect));
            EXPECT_FALSE(Overlap(tablo, money));
        }
    }
}
