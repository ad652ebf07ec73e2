#pragma once
// The "settings" of a placed prefab: values for fields of its components, named as in each
// component's Fields(). Checked against a prototype of the component when the file is read, written
// into every component of that type on the placed object and below it when the level is built.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"
#include "platform/engine/GameObject.h"

namespace content {

// The component types a level file may set fields of, in the order they are listed in messages.
const std::vector<std::string>& SettableComponents();

// Whether `value` fits field `field` of component type `component`. When not, `expected` says what
// would (for "<file>: <path>: expected <what>").
bool CheckPrefabSetting(const std::string& component, const std::string& field, const nlohmann::json& value,
                        std::string& expected);

// Writes the settings into the components of their type on `root` and below. A setting that finds no
// such component is logged with `file` and its path, and the others still apply.
void ApplyPrefabSettings(engine::GameObject& root, const std::vector<PrefabSetting>& settings, const std::string& file);

}  // namespace content
