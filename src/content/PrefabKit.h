#pragma once
// What the prefabs made in code share: an object placed in the world, and a mesh shown on an object.
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

inline engine::GameObject& Place(const std::string& name, const engine::Vector3& position,
                                 const engine::Vector3& euler, engine::Transform* parent) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o;
}

inline engine::MeshRenderer& Show(engine::GameObject& o, engine::MeshPtr mesh, engine::MaterialPtr material,
                                  bool castShadows = false) {
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMaterial(std::move(material));
    r.castShadows = castShadows;
    return r;
}

}  // namespace content
