#pragma once
// A level file (assets/levels/*.json, described in docs/level-format.md) as checked data: the
// launch mode, the launch platform, the finish height, the spawn points, the enemies and the
// course as placed prefabs with their settings. Reading checks everything before anything is
// built, so a bad file can be refused while the previous scene is still up.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/LevelObjectEntries.h"
#include "platform/engine/Math.h"
#include "save/GameSettings.h"
#include "save/SkinInfo.h"

namespace content {

using engine::Vector3;

// A value for one field of one component of a placed prefab ("settings": {"SawRing": {...}}).
struct PrefabSetting {
    std::string component;  // the component's type name
    std::string field;      // a name from its Fields()
    nlohmann::json value;   // checked against the field's kind
    std::string path;       // JSON path, for messages
};

// The kinds of course prefab a level places.
enum class PrefabKind { GroundSlab, Ramp, SawRing, Glass, WoodRing, Spikes, PhysicObstacle, DeathTrigger, SoftLanding, FistPad };
const char* PrefabKindName(PrefabKind kind);

struct PlacedPrefab {
    PrefabKind kind = PrefabKind::GroundSlab;
    std::string path;  // "course[3]"
    Vector3 position{0};
    Vector3 euler{0};
    Vector3 size{1};
    float radius = 1;
    int blades = 3;
    float rotationSpeed = 720;
    int looseBlocks = 4;
    int shards = 12;
    float travel = 0.35f;
    bool barrel = false;
    float mass = 20;
    bool visible = false;
    float force = 10;
    std::vector<PrefabSetting> settings;
};

struct EnemyPlacement {
    game::SkinInfo skin;  // all dummy: one random full skin
    Vector3 position{0};  // its feet (spawn_point_enemy_<n>)
    Vector3 euler{0, 180, 0};
    bool platform = false;            // a platform of its own under its feet
    float bandX = 7, bandZ = 7;       // half-widths of its drift band
    bool enemyLook = true;            // the enemy look over its skin ("materials": "enemy"), else the skin's own
    std::string path;                 // "enemies[2]" or "course[5]"
};

// The fight entries of the course (built by the fight prefabs, not the course prefabs).
enum class CombatKind { EnemySpawner, CrashingEnemySpawner, WeaponPickup, Fist, Crossbow };
struct CombatEntry {
    CombatKind kind = CombatKind::WeaponPickup;
    std::string path;
    Vector3 position{0}, euler{0};
    Vector3 size{1};
    EnemyPlacement enemy;                     // what the spawners drop
    int count = 3;                       // EnemySpawner
    bool active = true;                  // EnemySpawner
    Vector3 spawnPoint{0};               // CrashingEnemySpawner
    int weapon = 5;                      // WeaponPickup: a WeaponEquipper::Weapons value
    float force = 10;                    // Fist
    float rateOfFire = 1.5f;             // Crossbow: shots per second
    float speed = 5;                     // Crossbow: the arrows' speed
};

struct LevelFile {
    std::string file;  // where it was read from, for messages
    std::string name;
    game::GameSettings gameSettings;
    Vector3 launchPosition{0, 500, 0};  // top centre of the launch platform
    float launchRadius = 2.5f;
    float finishHeight = -67;  // the finish floor; the finish zone is centred on the vertical axis
    Vector3 playerSpawn{0, 500, 0};
    std::vector<Vector3> enemySpawns;  // spawn_point_enemy_1, _2, ...
    std::vector<EnemyPlacement> enemies;
    std::vector<PlacedPrefab> course;
    std::vector<LevelObject> objects;  // the level objects among the course entries, in file order
    ObjectSwitches switches;
    std::vector<CombatEntry> combat;   // spawners, weapon pickups, punching fists
    std::vector<Vector3> bonusSkinPoints;  // where a bonus level's skin pieces float
};

// Caps on what a level file may hold, checked before anything is built: its size in bytes, and the
// entries of each of its lists (course pieces, enemies, spawn points, skin points). A shipped level
// has about 40 pieces; 2000 build in about a second even when they overlap (overlapping copies cost
// the physics a pair each), and the cap keeps a hostile file from holding the game for minutes.
inline constexpr std::size_t kMaxLevelFileBytes = 2u << 20;
inline constexpr std::size_t kMaxLevelEntries = 2000;

// Reads and checks `text`, naming `file` in messages. On failure `error` (when given) says
// "<file>: <JSON path>: expected <what>" and `out` is left as it was.
bool ParseLevelFile(const std::string& text, const std::string& file, LevelFile& out, std::string* error);
bool LoadLevelFile(const std::string& path, LevelFile& out, std::string* error);

// The directory of the level files: the one set here, else assets/levels found from the working
// directory, from the executable's directory upwards, or through a build tree's CMake cache.
void SetLevelDirectory(std::string dir);
std::string LevelDirectory();
// The file of level scene `level` (1..40), "level<N>.json" (whether or not it exists), and the
// bonus scene's "bonus1.json".
std::string LevelFilePath(int level);
// A designer's file played by every level scene instead of its own (--level-file); empty: none.
void SetLevelFileOverride(std::string path);
const std::string& LevelFileOverride();
std::string BonusLevelFilePath();

}  // namespace content
