#include "content/looks/LooksGallery.h"

#include "content/HumanoidShape.h"
#include "content/looks/SkeletonModel.h"
#include "content/looks/SkinModels.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "save/BodyPartIndex.h"
#include "save/SkinName.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

GameObject& Show(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                 engine::MaterialPtr material, const Vector3& position, bool shadow = true) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMaterial(std::move(material));
    r.castShadows = shadow;
    return o;
}

}  // namespace

Vector3 BoneRestPosition(int bodyPart) {
    Vector3 p(0);
    for (int i = bodyPart; i >= 0 && i < game::kBodyPartCount; i = kHumanoid[static_cast<std::size_t>(i)].parent)
        p += kHumanoid[static_cast<std::size_t>(i)].joint;
    return p;
}

GameObject& BuildStandingFigure(const std::string& name, engine::Transform* parent, const Vector3& feet,
                                const std::function<engine::MeshPtr(int)>& piece,
                                const std::function<std::string(int)>& pieceName,
                                const engine::MaterialPtr& material) {
    GameObject& root = GameObject::Create(name, parent);
    root.transform().SetLocalPosition(feet);
    for (int i = 0; i < game::kBodyPartCount; ++i)
        Show(pieceName(i), &root.transform(), piece(i), material, BoneRestPosition(i));
    return root;
}

void BuildLooksGallery() {
    GameObject& cam = GameObject::Create("MainCamera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    cam.transform().SetPosition({0, 4.2f, 8.6f});
    cam.transform().LookAt({0, 0.6f, -2.6f});

    GameObject& sun = GameObject::Create("Light");
    sun.AddComponent<engine::Light>();
    sun.transform().SetEulerAngles({45, 155, 0});  // from behind the camera, over its right shoulder

    GameObject& gallery = GameObject::Create("Gallery");
    engine::Transform* root = &gallery.transform();

    // Skins four to a row, rows stepping back; the skeleton closes the last row.
    constexpr float kColumn = 1.15f, kRow = 1.9f;
    for (int s = 0; s <= game::kSkinCount; ++s) {
        int row = s / 4, column = s % 4;
        Vector3 feet((static_cast<float>(column) - 1.5f) * kColumn, 0, -static_cast<float>(row) * kRow);
        if (s == game::kSkinCount) {
            BuildStandingFigure("Skeleton", root, feet, SkeletonPieceMesh, SkeletonPieceName, SkeletonMaterial());
        } else {
            auto skin = static_cast<game::SkinName>(s);
            BuildStandingFigure(std::string("Skin ") + game::SkinNameText(skin), root, feet,
                                [skin](int part) { return SkinPieceMesh(skin, part); },
                                [skin](int part) { return SkinPieceName(skin, part); }, SkinMaterial(skin));
        }
    }
}

}  // namespace content
