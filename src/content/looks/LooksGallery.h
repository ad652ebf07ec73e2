#pragma once
// A scene that shows every look side by side: the ten skins and the skeleton standing at rest, and
// the course pieces and the level objects in rows behind them, with a main camera and a light. For screenshots.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

// Builds the gallery into the active scene.
void BuildLooksGallery();

// The rest position of a bone's origin relative to the figure's feet (sum of the joints up the chain).
engine::Vector3 BoneRestPosition(int bodyPart);

// A figure of fifteen pieces (one child per body part, named by `pieceName`) at their bones' rest poses.
engine::GameObject& BuildStandingFigure(const std::string& name, engine::Transform* parent,
                                        const engine::Vector3& feet,
                                        const std::function<engine::MeshPtr(int)>& piece,
                                        const std::function<std::string(int)>& pieceName,
                                        const engine::MaterialPtr& material);

}  // namespace content
