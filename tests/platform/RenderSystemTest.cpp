// What the renderer submits, counted headless: nothing inactive or disabled, culling, sorting,
// blob shadows and the 2D queue.
#include <gtest/gtest.h>

#include "support/StillParticles.h"
#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : render(engine.AddSystem<NullRenderSystem>(true)) {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }

    MeshRenderer& Box(const std::string& name, const Vector3& at, MaterialPtr mat = Material::Create({1, 0, 0, 1}),
                      Transform* parent = nullptr) {
        GameObject& o = GameObject::Create(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>().mesh = box;
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMaterial(std::move(mat));
        return r;
    }
    int Submitted() {
        engine.Frame(1 / 60.f);
        return render.stats().meshSubmissions;
    }

    Engine engine;
    NullRenderSystem& render;
    Camera* camera;
    MeshPtr box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
};

TEST_F(RenderSystemTest, NothingInactiveOrDisabledIsDrawn) {
    MeshRenderer& a = Box("a", {0, 0, 0});
    MeshRenderer& parentBox = Box("parent", {1, 0, 0});
    MeshRenderer& child = Box("child", {2, 0, 0}, Material::Create({0, 1, 0, 1}), &parentBox.transform());
    EXPECT_EQ(Submitted(), 3);
    EXPECT_EQ(render.stats().triangles, 36);

    a.SetEnabled(false);
    EXPECT_EQ(Submitted(), 2);
    parentBox.gameObject().SetActive(false);  // takes its child with it
    EXPECT_EQ(Submitted(), 0);
    parentBox.gameObject().SetActive(true);
    child.gameObject().SetActive(false);
    EXPECT_EQ(Submitted(), 1);
    a.SetEnabled(true);
    engine.Destroy(a.gameObject());
    EXPECT_EQ(Submitted(), 2) << "destroyed at the end of the frame: still drawn in it";
    EXPECT_EQ(Submitted(), 1);
}

TEST_F(RenderSystemTest, BoundsFollowTheWorldPose) {
    MeshRenderer& parent = Box("parent", {10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    MeshRenderer& child = Box("child", {0, 0, 0}, Material::Create({1, 1, 1, 1}), &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalScale({3, 1, 1});
    child.transform().SetLocalEulerAngles({0, 90, 0});  // the long side turns to z
    Bounds b = child.bounds();
    EXPECT_NEAR(b.center.x, 12, 1e-4);
    EXPECT_NEAR(b.extents.x, 1, 1e-4);
    EXPECT_NEAR(b.extents.z, 3, 1e-4);
    child.GetComponent<MeshFilter>()->mesh = nullptr;
    EXPECT_EQ(child.bounds().extents, Vector3(0)) << "no mesh: an empty box at the object";
}

TEST_F(RenderSystemTest, NoMeshNoMaterialOrWrongLayerIsNotDrawn) {
    MeshRenderer& noMat = Box("noMaterial", {0, 0, 0}, nullptr);
    MeshRenderer& noMesh = Box("noMesh", {0, 0, 0});
    noMesh.GetComponent<MeshFilter>()->mesh = nullptr;
    MeshRenderer& layered = Box("layered", {0, 0, 0});
    layered.gameObject().SetLayer(5);
    EXPECT_EQ(Submitted(), 1);
    camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(Submitted(), 0);
    (void)noMat;
}

TEST_F(RenderSystemTest, OutsideTheViewIsCulled) {
    Box("behind", {0, 0, -20});
    Box("beyondFar", {0, 0, 1000});
    Box("farLeft", {-100, 0, 0});
    Box("straddlingTheEdge", {-3.5f, 0, 0});  // centre outside (half-width 3.25 at z 0), one side inside
    EXPECT_EQ(Submitted(), 1);
}

TEST_F(RenderSystemTest, OpaqueNearFirstTransparentFarFirst) {
    Box("near", {0, 0, -5});
    Box("far", {0, 0, 5});
    auto glass = Material::Create({0.6f, 0.8f, 1, 0.4f}, true);
    Box("glassNear", {0, 0, -4}, glass);
    Box("glassFar", {0, 0, 6}, glass);
    std::vector<DrawItem> opaque, transparent;
    RenderSystem::Collect(*camera, opaque, transparent);
    ASSERT_EQ(opaque.size(), 2u);
    ASSERT_EQ(transparent.size(), 2u);
    EXPECT_EQ(opaque[0].renderer->name(), "near");
    EXPECT_EQ(transparent[0].renderer->name(), "glassFar");
}

// A mesh with draw orders is drawn in the one nearest the camera's view of it in mesh space (turned by
// the piece's pose), one without in its indices; an order that does not hold every triangle, or points
// past the vertices, is dropped before it can reach the GPU.
TEST_F(RenderSystemTest, MeshesWithDrawOrdersUseTheOneFacingTheirView) {
    auto ordered = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    for (const Vector3& towards : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)})
        ordered->drawOrders.push_back({towards, ordered->indices});
    struct Case {
        const char* name;
        float yaw;
        int order;
    };
    // The camera at z = -10 looks along world +z; a piece turned by yaw about y sees that as its own
    // -sin(yaw), cos(yaw) direction.
    const Case cases[] = {{"straight", 0, 2}, {"turned a quarter", 90, 1}, {"turned back", 180, 3}, {"turned three quarters", 270, 0}};
    for (const Case& c : cases) {
        MeshRenderer& r = Box(c.name, {0, 0, 5});
        r.GetComponent<MeshFilter>()->mesh = ordered;
        r.transform().SetEulerAngles({0, c.yaw, 0});
        MeshRenderer& plain = Box("plain", {2, 0, 5});
        std::vector<DrawItem> opaque, transparent;
        RenderSystem::Collect(*camera, opaque, transparent);
        ASSERT_EQ(opaque.size(), 2u) << c.name;
        for (const DrawItem& d : opaque) EXPECT_EQ(d.order, d.renderer == &r ? c.order : -1) << c.name;
        engine.Destroy(r.gameObject());
        engine.Destroy(plain.gameObject());
        engine.Frame(1 / 60.f);
    }

    Mesh m = MeshBuilder::Box({1, 1, 1});
    std::vector<std::uint32_t> shortOne(m.indices.begin(), m.indices.end() - 3), pastTheEnd = m.indices;
    pastTheEnd[4] = static_cast<std::uint32_t>(m.positions.size());
    m.drawOrders = {{Vector3(1, 0, 0), m.indices}, {Vector3(0, 0, 1), shortOne}, {Vector3(-1, 0, 0), pastTheEnd}};
    m.Validate();
    ASSERT_EQ(m.drawOrders.size(), 1u);
    EXPECT_EQ(m.drawOrders[0].towards, Vector3(1, 0, 0));
    m.indices.push_back(99);  // a bad triangle dropped takes the orders with it: they held it too
    m.indices.push_back(0);
    m.indices.push_back(1);
    m.drawOrders[0].indices = m.indices;
    m.Validate();
    EXPECT_TRUE(m.drawOrders.empty());
}

// A piece wholly behind a solid box (MeshRenderer::occluder) in view is not drawn; one beside it, in
// front of it or reaching out past its edge is, and so is everything when the box is see-through,
// reaches behind the camera, or its mesh is open to the camera: the camera inside the mesh (between
// its surface and the solid box within, as in a bevel) or the near plane cutting the mesh away.
TEST_F(RenderSystemTest, PiecesWhollyBehindASolidBoxAreNotDrawn) {
    struct Case {
        const char* name;
        Vector3 wallAt;
        bool glassWall;
        float solid;                     // the solid box's share of the wall's mesh box
        std::vector<const char*> drawn;  // besides the wall
    };
    const std::vector<const char*> all{"behind", "beside", "in front", "past its edge"};
    const Case cases[] = {
        {"wall ahead", {0, 0, 0}, false, 1, {"beside", "in front", "past its edge"}},
        {"a solid core ahead", {0, 0, 0}, false, 0.8f, {"beside", "in front", "past its edge"}},
        {"glass wall", {0, 0, 0}, true, 1, all},
        {"wall through the camera", {0, 0, -10}, false, 1, all},
        // The wall is 1 deep and the camera at z = -10, its near plane 0.1 ahead.
        {"camera in the wall's surface, its solid core 0.15 ahead", {0, 0, -9.55f}, false, 0.6f, all},
        {"the near plane cutting the wall's front face", {0, 0, -9.45f}, false, 1, all},
    };
    for (const Case& c : cases) {
        MeshRenderer& wall = Box("wall", c.wallAt, c.glassWall ? Material::Create({1, 1, 1, 0.5f}, true) : Material::Create({1, 0, 0, 1}));
        wall.transform().SetLocalScale({2, 2, 1});
        wall.occluder = box->bounds();
        wall.occluder.extents *= c.solid;
        std::vector<MeshRenderer*> pieces{&Box("behind", {0.2f, -0.2f, 5}), &Box("beside", {3, 0, 5}), &Box("in front", {0, 0, -3}),
                                          &Box("past its edge", {0, 0, 5})};
        pieces.back()->transform().SetLocalScale({20, 1, 1});
        std::vector<DrawItem> opaque, transparent;
        RenderSystem::Collect(*camera, opaque, transparent);
        std::vector<std::string> got, want(c.drawn.begin(), c.drawn.end());
        for (const auto* list : {&opaque, &transparent})
            for (const DrawItem& d : *list)
                if (d.renderer != &wall) got.push_back(d.renderer->name());
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.name;
        engine.Destroy(wall.gameObject());
        for (MeshRenderer* p : pieces) engine.Destroy(p->gameObject());
        engine.Frame(1 / 60.f);
    }
}

// A piece farther than its lodDistance draws its lodMesh (and counts its triangles), farther than its
// farLodDistance its farLodMesh; near, static, without a distance or with an empty mesh it draws the
// next nearer level.
TEST_F(RenderSystemTest, FarPiecesDrawTheirSimplerMesh) {
    auto simple = std::make_shared<Mesh>(MeshBuilder::Cone(0.5f, 1, 3));
    auto simplest = std::make_shared<Mesh>(MeshBuilder::Cone(0.5f, 1, 3, Color{}, false));
    enum Drawn { Own, Simple, Simplest };
    struct Case {
        const char* name;
        float z, lodDistance, farDistance;
        bool isStatic, emptyLod, emptyFar;
        Drawn drawn;
    };
    const Case cases[] = {
        {"far", 30, 20, 0, false, false, false, Simple},         {"near", 0, 20, 0, false, false, false, Own},
        {"static", 30, 20, 0, true, false, false, Own},          {"no distance", 30, 0, 0, false, false, false, Own},
        {"empty", 30, 20, 0, false, true, false, Own},           {"farther", 60, 20, 50, false, false, false, Simplest},
        {"between", 30, 20, 50, false, false, false, Simple},    {"farther, empty", 60, 20, 50, false, false, true, Simple},
        {"farther, static", 60, 20, 50, true, false, false, Own}, {"only far level", 60, 0, 50, false, false, false, Simplest},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = Box(c.name, {0, 0, c.z});
        r.lodMesh = c.emptyLod ? std::make_shared<Mesh>() : simple;
        r.lodDistance = c.lodDistance;
        r.farLodMesh = c.emptyFar ? std::make_shared<Mesh>() : simplest;
        r.farLodDistance = c.farDistance;
        r.isStatic = c.isStatic;
        const Mesh* want = c.drawn == Simple ? simple.get() : c.drawn == Simplest ? simplest.get() : box.get();
        std::vector<DrawItem> opaque, transparent;
        RenderSystem::Collect(*camera, opaque, transparent);
        ASSERT_EQ(opaque.size(), 1u) << c.name;
        EXPECT_EQ(opaque[0].mesh, want) << c.name;
        engine.Frame(1 / 60.f);
        EXPECT_EQ(render.stats().triangles, want->triangleCount()) << c.name;
        engine.Destroy(r.gameObject());
        engine.Frame(1 / 60.f);
    }
}

TEST_F(RenderSystemTest, ShadowBlobLiesOnTheReceiverBelowAndFadesWithHeight) {
    MeshRenderer& ground = Box("ground", {0, -1, 0});
    ground.transform().SetLocalScale({20, 1, 20});
    MeshRenderer& ball = Box("ball", {0, 1, 0});
    ball.castShadows = true;
    std::vector<ShadowBlob> blobs;
    RenderSystem::CollectShadows(blobs);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.y, -0.5f, 0.05f);
    EXPECT_NEAR(blobs[0].normal.y, 1, 1e-4);
    float low = blobs[0].alpha;

    ball.transform().SetPosition({0, 6, 0});
    RenderSystem::CollectShadows(blobs);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_LT(blobs[0].alpha, low);

    ball.transform().SetPosition({30, 1, 0});  // off the ground: nothing below
    RenderSystem::CollectShadows(blobs);
    EXPECT_TRUE(blobs.empty());
    ball.transform().SetPosition({0, 1, 0});
    ground.gameObject().SetActive(false);
    RenderSystem::CollectShadows(blobs);
    EXPECT_TRUE(blobs.empty()) << "an inactive receiver takes no shadow";
}

TEST_F(RenderSystemTest, ParticlesOutsideTheViewAreNotDrawnThoseStraddlingItAre) {
    auto still = [](const char* name, const Vector3& at, float size) {
        StillParticles(name, at, size, 5, {1, 1, 1, 1}, ParticleSystem::SimulationSpace::World);
    };
    still("inView", {0, 0, 0}, 0.2f);
    still("behind", {0, 0, -30}, 0.2f);
    still("farLeft", {-100, 0, 0}, 0.2f);
    still("straddling", {-4.5f, 0, 0}, 4);  // centre outside (half-width 3.25 at z 0), its quads reach in
    engine.Frame(1 / 60.f);
    EXPECT_EQ(render.stats().particles, 10);
}

TEST_F(RenderSystemTest, ShadowsAreSkippedOnlyForCastersWhoseBlobNoViewCanShow) {
    MeshRenderer& ground = Box("ground", {0, -1, 0});
    ground.transform().SetLocalScale({400, 1, 400});
    MeshRenderer& above = Box("aboveTheView", {0, 7, 0});  // itself out of view, its blob below in it
    MeshRenderer& aside = Box("farAside", {150, 1, 0});    // blob and all out of view
    above.castShadows = aside.castShadows = true;
    std::vector<ShadowBlob> blobs;
    RenderSystem::CollectShadows(blobs);
    EXPECT_EQ(blobs.size(), 2u) << "no cameras given: every caster";
    RenderSystem::CollectShadows(blobs, {camera});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_NEAR(blobs[0].center.x, 0, 0.01f);
}

TEST_F(RenderSystemTest, OverlaysPaintEveryFrameAndTheQueueEmpties) {
    int painted = 0;
    int id = render.AddOverlay([&](Draw2D& d) {
        ++painted;
        d.DrawRect({10, 10, 100, 50}, {1, 1, 1, 1}, nullptr, {0, 0, 1, 1}, 2);
    });
    render.draw2D().DrawRect({0, 0, 5, 5}, {0, 0, 0, 1});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(render.stats().quads2D, 2);
    EXPECT_TRUE(render.draw2D().items().empty());
    render.RemoveOverlay(id);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(render.stats().quads2D, 0);
}

TEST(Draw2DTest, DrawingOrderIsByOrderThenSubmissionAndClipsNest) {
    Draw2D d;
    d.DrawRect({0, 0, 1, 1}, {}, nullptr, {0, 0, 1, 1}, 5);
    d.PushClip({0, 0, 100, 100});
    d.DrawRect({0, 0, 1, 1}, {}, nullptr, {0, 0, 1, 1}, 0);
    d.PushClip({50, 50, 100, 100});
    d.DrawRect({0, 0, 1, 1}, {}, nullptr, {0, 0, 1, 1}, 5);
    d.PopClip();
    d.PopClip();
    d.DrawRect({0, 0, 1, 1}, {}, nullptr, {0, 0, 1, 1}, 0);
    EXPECT_EQ(d.DrawingOrder(), (std::vector<std::size_t>{1, 3, 0, 2}));
    EXPECT_FALSE(d.items()[0].clipped);
    EXPECT_EQ(d.items()[2].clip, (Rect{50, 50, 50, 50}));
    EXPECT_FALSE(d.items()[3].clipped);
}

TEST(TextureTest, ShortPixelDataIsPaddedNotOverread) {
    std::vector<std::uint8_t> px(10, 255);
    auto t = Texture::FromRGBA(2, 2, px.data(), px.size());
    ASSERT_EQ(t->pixels().size(), 16u);
    EXPECT_EQ(t->pixels()[9], 255);
    EXPECT_EQ(t->pixels()[10], 0);
    auto empty = Texture::FromRGBA(0, 3, nullptr, 0);
    EXPECT_EQ(empty->width(), 1);
}

}  // namespace

namespace {

// Clones of live objects (Instantiate of a scene object, not a template) must be drawn, simulated and
// found like the original: list membership is not something a copy inherits.
TEST_F(RenderSystemTest, ClonesOfLiveObjectsAreDrawnAndSimulated) {
    MeshRenderer& original = Box("original", {0, 0, 0});
    ParticleSystem& sparks = original.gameObject().AddComponent<ParticleSystem>();
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 4}};
    sparks.looping = false;
    sparks.startLifetimeMin = sparks.startLifetimeMax = 10;
    GameObject& copy = engine.Instantiate(original.gameObject());
    copy.transform().SetPosition({1, 0, 0});
    EXPECT_EQ(Submitted(), 2);
    EXPECT_EQ(copy.GetComponent<ParticleSystem>()->particleCount(), 4);
    GameObject& camCopy = engine.Instantiate(camera->gameObject());
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    engine.Destroy(original.gameObject());
    engine.Destroy(camCopy);
    EXPECT_EQ(Submitted(), 4) << "both boxes through both cameras in the frame they are destroyed";
    EXPECT_EQ(Submitted(), 1);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
