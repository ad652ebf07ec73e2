/*
 * Sets up a small display scene: a camera, a light and a table with the weapon models laid out on
 * it. BuildWeaponsGallery creates the objects, and Show wraps a mesh in an object with a filter
 * and a renderer under a common root. The meshes and the material come from the shared builders,
 * so the scene adds only placement, turn and scale.
 */
#include "content/looks/WeaponsGallery.h"

#include <string>

#include "content/looks/CourseLooks.h"
#include "content/looks/WeaponLooks.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

void Show(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh, const Vector3& position,
          const Vector3& euler = Vector3(0), float scale = 1) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(Vector3(scale));
    // The filter gets the shared mesh itself, which is why size differences are made through the
    // transform and not by editing the mesh.
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    o.AddComponent<engine::MeshRenderer>().SetMaterial(WeaponMaterial());
}

}  // namespace

void BuildWeaponsGallery() {
    GameObject& cam = GameObject::Create("MainCamera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    cam.transform().SetPosition({0, 3.3f, 1.9f});
    // LookAt works from the camera's present position, so it has to follow SetPosition.
    cam.transform().LookAt({0, 0.1f, -0.35f});
    GameObject& sun = GameObject::Create("Light");
    sun.AddComponent<engine::Light>();
    sun.transform().SetEulerAngles({50, 160, 0});

    engine::Transform* root = &GameObject::Create("WeaponsGallery").transform();
    Show("Table", root, GroundSlabMesh({3, 0.2f, 3}), {0, -0.1f, -0.3f});
    // One piece to a row, long ones lying across (+x is to the camera's left), small ones side by side.
    Show("Katana", root, KatanaMesh(), {0.45f, 0.05f, -1.6f}, {0, 0, 90});
    // The yaw of -90 degrees takes the barrel from +z to -x, so the guns point to the right of the
    // picture.
    Show("Shotgun", root, ShotgunMesh(), {0.1f, 0.12f, -1.15f}, {0, -90, 0}, 1.2f);
    Show("GrenadeLauncher", root, GrenadeLauncherMesh(), {0.2f, 0.12f, -0.75f}, {0, -90, 0}, 1.2f);
    Show("Grenade", root, GrenadeMesh(), {-0.35f, 0.05f, -0.75f}, {0, -90, 0}, 1.5f);
    Show("Slug", root, ShotgunSlugMesh(), {-0.5f, 0.03f, -0.75f}, {0, -90, 0}, 1.5f);
    Show("ChainSaw", root, ChainSawBodyMesh(), {0.2f, 0.1f, -0.35f}, {0, -90, 0}, 1.2f);
    Show("Canister", root, CanisterMesh(), {0.35f, 0.0f, 0.05f}, {0, 60, 0}, 1.2f);
    Show("FlailBall", root, FlailBallMesh(), {0.0f, 0.15f, 0.05f});
    Show("FlailHandle", root, FlailHandleMesh(), {-0.25f, 0.2f, 0.05f});
    // The stick hangs 0.3 down from its origin, so a height of 0.35 leaves its lower end at 0.05.
    Show("NunchuckStickA", root, NunchuckStickMesh(), {-0.42f, 0.35f, 0.05f});
    Show("NunchuckStickB", root, NunchuckStickMesh(), {-0.52f, 0.35f, 0.05f});
    Show("TornArm", root, TornArmMesh(game::SkinName::clown), {0.35f, 0.1f, 0.45f}, {0, 0, 90});
    Show("Arrow", root, ArrowMesh(), {-0.25f, 0.05f, 0.45f}, {0, -90, 0});
    Show("Crossbow", root, CrossbowMesh(), {0.0f, 0.9f, 0.8f}, {0, 200, 0});
}

}  // namespace content
