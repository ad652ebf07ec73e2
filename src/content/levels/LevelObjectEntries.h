#pragma once
// The course entries of the level objects (lasers, fans, movers, coins, parachutes, drop surfaces,
// clone portals) and the level-wide switches (hiding pieces out of the camera's window, keeping
// bounds): read and checked with the level file, placed with its course.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace content {

struct PrefabSetting;

enum class ObjectKind {
    Laser, ThickLaser, Fan, FanTube, Rotator, EulerRotater, TwistingPlatform, Coin, CoinLine, Parachute, DropSurface,
    ClonePortal
};

struct LevelObject {
    ObjectKind kind = ObjectKind::Coin;
    std::string path;  // "course[3]"
    engine::Vector3 position{0};
    engine::Vector3 euler{0};
    engine::Vector3 size{4, 0.5f, 4};   // platforms and drop surfaces
    int laserType = 0;                  // 0 break, 1 cut, 2 burn, 3 electrocute
    float distance = 10;                // laser beam length, fan column height
    float radius = 1;                   // thick beam, fan column, parachute canopy, portal ring
    int count = 2;                      // fans of a tube, coins of a line, a portal's multiplier
    float spacing = 2.5f;               // between the fans of a tube
    float power = 40;                   // a fan tube's lift
    float speed = 0;                    // yaw speed of fans and movers
    engine::Vector3 spin{0};            // an EulerRotater's speed per axis
    engine::Vector3 end{0};             // a coin line's last coin
    float arcHeight = 0;                // a coin line's bulge at its middle
    float force = 10;                   // a parachute's throw
    std::vector<PrefabSetting> settings;
};

// Level-wide switches of the level file.
struct ObjectSwitches {
    bool inactiver = false;         // every course piece hides out of the camera's window
    bool inactiverRendering = true; // ... by its renderers (false: by its children)
    bool boundsShower = false;      // every course piece keeps its bounds
};

// Whether a course entry names one of the kinds above.
bool IsLevelObjectEntry(const nlohmann::json& piece);
const char* ObjectKindName(ObjectKind kind);
// ", Laser, ThickLaser, ..." for the list of kinds in messages.
std::string ObjectKindNames();
// Reads a course entry of those kinds; refuses (level_reader::Refusal) what does not fit.
LevelObject ReadLevelObject(const nlohmann::json& piece, const std::string& path);
// The heights an entry occupies (a coin line's both ends), for the course's height check.
std::vector<float> LevelObjectHeights(const LevelObject& object);
// Reads the top-level "inactiver" and "boundsShower" keys.
ObjectSwitches ReadObjectSwitches(const nlohmann::json& root);

// Builds an entry under `parent` (a coin line makes its coins) and applies its settings.
void PlaceLevelObject(const LevelObject& object, const std::string& file, engine::Transform* parent);
// Adds the switched-on components to every direct child of the course.
void ApplyObjectSwitches(const ObjectSwitches& switches, engine::GameObject& course);

}  // namespace content
