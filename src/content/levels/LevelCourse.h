#pragma once
// Builds the course of a level file: each placed prefab made by its course prefab, then its settings.
#include "content/levels/LevelFile.h"
#include "platform/engine/GameObject.h"

namespace content {

engine::GameObject& PlacePrefab(const PlacedPrefab& placed, const std::string& file, engine::Transform* parent = nullptr);
// A "Course" object holding every placed prefab, in file order.
engine::GameObject& BuildCourse(const LevelFile& level);

}  // namespace content
