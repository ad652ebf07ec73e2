/*
 * Turns the text of a level file into a LevelFile, or into one message that says where the text is
 * wrong. Loading checks the size, parses the JSON and walks the tree from the top; a reader that
 * meets a bad value throws a Refusal, which ParseLevelFile turns into the message. The walk has a
 * fixed order, because enemies need the spawn points and the course needs the launch and finish
 * heights. The directory and file overrides are process-wide strings that the path functions look
 * up on each call.
 */
#include "content/levels/LevelFile.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "content/levels/LevelObjectEntries.h"
#include "content/levels/LevelFileReader.h"
#include "content/levels/PrefabSettings.h"
#include "platform/storage/JsonInput.h"
#include "combat/WeaponEquipper.h"
#include "platform/storage/Paths.h"
#include "save/SkinName.h"

namespace content {

namespace level_reader {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const std::string& path, const std::string& expected) { throw Refusal{path, expected}; }

// An empty path stands for the top level, so the key comes out without a leading dot.
// Join("course[3]", "size") gives "course[3].size".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// World coordinates, sizes and angles beyond this are refused: far past any course, and a float
// there is too coarse for the physics (a spawn point far out means a fall that never ends).
constexpr float kCoordinateLimit = 100000;

// Refuses a key outside the allowed list, so a misspelt optional key is reported rather than
// silently replaced by its default. A "comment" key passes in any object checked here, as long as
// its value is a text.
void CheckKeys(const Json& object, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "comment") {
            if (!it->is_string()) Refuse(Join(path, it.key()), "a text");
            continue;
        }
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (known) continue;
        std::string list;
        for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
        Refuse(Join(path, it.key()), "one of the keys " + list);
    }
}

const Json& Object(const Json& parent, const std::string& path, const char* key, bool required) {
    // Static because a reference to it is returned. A missing optional object then reads like an
    // empty one: CheckKeys finds nothing to refuse and the getters give their fallbacks.
    static const Json empty = Json::object();
    auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Refuse(Join(path, key), "an object (it is required)");
        return empty;
    }
    if (!it->is_object()) Refuse(Join(path, key), "an object");
    return *it;
}

// A missing key gives the fallback without a range check, so the caller's default has to be
// sensible by itself. A value that is present must convert to a float and lie within min and max,
// both ends included. Callers that narrow the range also pass a matching text in what.
float Number(const Json& parent, const std::string& path, const char* key, float fallback, bool required = false,
             float min = -1e9f, float max = 1e9f, const char* what = "a number") {
    auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Refuse(Join(path, key), std::string(what) + " (it is required)");
        return fallback;
    }
    std::optional<float> v = engine::JsonFloat(*it);
    if (!v || *v < min || *v > max) Refuse(Join(path, key), what);
    return *v;
}

int Whole(const Json& parent, const std::string& path, const char* key, int fallback, int min, int max) {
    auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    // Built from the limits, so the message cannot drift from the check: blades with 0 and 12
    // reads "a whole number from 0 to 12".
    const std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    std::optional<int> v = engine::JsonInt32(*it);
    if (!v || *v < min || *v > max) Refuse(Join(path, key), what);
    return *v;
}

bool Flag(const Json& parent, const std::string& path, const char* key, bool fallback, bool required = false) {
    auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Refuse(Join(path, key), "true or false (it is required)");
        return fallback;
    }
    // Takes JSON true and false only; 0, 1 and "true" are refused.
    if (!it->is_boolean()) Refuse(Join(path, key), "true or false");
    return it->get<bool>();
}

const char* VecWhat(bool positive) {
    return positive ? "an array of 3 positive numbers up to 100000" : "an array of 3 numbers from -100000 to 100000";
}

// Checks the three components one by one but refuses with the path of the whole array. With
// positive set, zero is refused too, so a size of [4, 0, 4] fails.
Vector3 Vec(const Json& v, const std::string& path, bool positive = false) {
    const char* what = VecWhat(positive);
    if (!v.is_array() || v.size() != 3) Refuse(path, what);
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        std::optional<float> e = engine::JsonFloat(v[static_cast<std::size_t>(i)]);
        if (!e || *e < -kCoordinateLimit || *e > kCoordinateLimit || (positive && !(*e > 0))) Refuse(path, what);
        out[i] = *e;
    }
    return out;
}

// Looks the key up and leaves the checking to the overload above. The fallback is returned
// unchecked, and when required is true it is never used.
Vector3 Vec(const Json& parent, const std::string& path, const char* key, const Vector3& fallback, bool required,
            bool positive = false) {
    auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Refuse(Join(path, key), std::string(VecWhat(positive)) + " (it is required)");
        return fallback;
    }
    return Vec(*it, Join(path, key), positive);
}

// Every list a level file holds is capped, so a hostile file cannot make a scene that takes minutes to build.
void CheckCount(const Json& array, const std::string& path) {
    // Exactly kMaxLevelEntries entries still pass. Callers run this before their loop, so an
    // overlong list is refused before its first entry is read.
    if (array.size() > kMaxLevelEntries)
        Refuse(path, "at most " + std::to_string(kMaxLevelEntries) + " entries (it has " + std::to_string(array.size()) + ")");
}

// The course entries that the fight prefabs build (read by ReadFightPiece below).
constexpr const char* kFightEntryNames = "Enemy, EnemySpawner, CrashingEnemySpawner, WeaponPickup, Fist, Crossbow";

// One row per prefab kind, joining the enum value to its name in the file. The two flags tell
// ReadPrefab which dimension the entry must give.
struct KindInfo {
    PrefabKind kind;
    const char* name;
    bool sized;   // a box size
    bool ringed;  // a radius
};
// ReadPrefab and PrefabKindName both search this table. A kind without a row could not be placed
// from a file, and its name would come out as GroundSlab. Each row sets exactly one of sized and
// ringed.
constexpr KindInfo kKinds[] = {
    {PrefabKind::GroundSlab, "GroundSlab", true, false},   {PrefabKind::Ramp, "Ramp", true, false},
    {PrefabKind::SawRing, "SawRing", false, true},         {PrefabKind::Glass, "Glass", true, false},
    {PrefabKind::WoodRing, "WoodRing", false, true},       {PrefabKind::Spikes, "Spikes", true, false},
    {PrefabKind::PhysicObstacle, "PhysicObstacle", true, false}, {PrefabKind::DeathTrigger, "DeathTrigger", true, false},
    {PrefabKind::SoftLanding, "SoftLanding", true, false}, {PrefabKind::FistPad, "FistPad", true, false},
};

// Flattens the two levels of "settings", component type and then field, into one list on the
// prefab. Each entry keeps its full path, such as "course[3].settings.SawRing" followed by the
// field, so a later message can still point into the file.
void ReadSettings(const Json& piece, const std::string& path, PlacedPrefab& out) {
    auto it = piece.find("settings");
    if (it == piece.end()) return;
    const std::string settingsPath = Join(path, "settings");
    if (!it->is_object()) Refuse(settingsPath, "an object of component types");
    for (auto c = it->begin(); c != it->end(); ++c) {
        const std::string componentPath = Join(settingsPath, c.key());
        if (!c->is_object()) Refuse(componentPath, "an object of field values");
        for (auto f = c->begin(); f != c->end(); ++f) {
            std::string expected;
            const std::string fieldPath = Join(componentPath, f.key());
            // Values are checked while reading, before any object exists to apply them to. On
            // failure the call supplies the expected text.
            if (!CheckPrefabSetting(c.key(), f.key(), *f, expected)) {
                // An unknown component type is the component key's fault, not the field's.
                bool knownType = false;
                for (const auto& n : SettableComponents()) knownType = knownType || n == c.key();
                Refuse(knownType ? fieldPath : componentPath, expected);
            }
            out.settings.push_back({c.key(), f.key(), *f, fieldPath});
        }
    }
}

// Reads one course entry that is neither a level object nor a fight entry. It finds the kind
// first, since the kind decides which keys are allowed, and then fills the fields with reads
// shared by the kinds.
PlacedPrefab ReadPrefab(const Json& piece, const std::string& path) {
    if (!piece.is_object()) Refuse(path, "an object with a \"prefab\"");
    auto kindIt = piece.find("prefab");
    std::string names;
    for (const KindInfo& k : kKinds) names += std::string(names.empty() ? "" : ", ") + k.name;
    // The level object and fight names are added although this function does not read those
    // entries. An unknown name ends up here, and the message should list whatever a course entry
    // may be.
    names += ObjectKindNames();
    names += std::string(", ") + kFightEntryNames;
    if (kindIt == piece.end() || !kindIt->is_string()) Refuse(Join(path, "prefab"), "one of " + names);
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds)
        if (*kindIt == k.name) info = &k;
    if (!info) Refuse(Join(path, "prefab"), "one of " + names);

    PlacedPrefab out;
    out.kind = info->kind;
    out.path = path;
    // This switch is what ties keys to kinds. The reads below ask for blades, mass and the rest
    // whatever the kind is, and a key that does not belong has already been refused: a Ramp with
    // "blades" stops here.
    switch (info->kind) {
        case PrefabKind::GroundSlab:
        case PrefabKind::Ramp: CheckKeys(piece, path, {"prefab", "position", "size", "euler", "settings"}); break;
        case PrefabKind::SawRing:
            CheckKeys(piece, path, {"prefab", "position", "radius", "blades", "rotationSpeed", "euler", "settings"});
            break;
        case PrefabKind::Glass:
            CheckKeys(piece, path, {"prefab", "position", "size", "looseBlocks", "shards", "euler", "settings"});
            break;
        case PrefabKind::WoodRing: CheckKeys(piece, path, {"prefab", "position", "radius", "shards", "euler", "settings"}); break;
        case PrefabKind::Spikes: CheckKeys(piece, path, {"prefab", "position", "size", "travel", "euler", "settings"}); break;
        case PrefabKind::PhysicObstacle:
            CheckKeys(piece, path, {"prefab", "position", "size", "barrel", "mass", "euler", "settings"});
            break;
        case PrefabKind::DeathTrigger: CheckKeys(piece, path, {"prefab", "position", "size", "visible", "settings"}); break;
        case PrefabKind::SoftLanding: CheckKeys(piece, path, {"prefab", "position", "size", "settings"}); break;
        case PrefabKind::FistPad: CheckKeys(piece, path, {"prefab", "position", "size", "force", "euler", "settings"}); break;
    }
    out.position = Vec(piece, path, "position", Vector3(0), true);
    out.euler = Vec(piece, path, "euler", Vector3(0), false);
    // A sized kind must give a size with three positive components, and a ringed kind a radius.
    // The other dimension keeps its default of 1.
    if (info->sized) out.size = Vec(piece, path, "size", Vector3(1), true, true);
    if (info->ringed) out.radius = Number(piece, path, "radius", 1, true, 0.1f, 100, "a number from 0.1 to 100");
    // From here on the field's own default is the fallback, so a SawRing without "blades" keeps 3
    // and the defaults live in PlacedPrefab alone.
    out.blades = Whole(piece, path, "blades", out.blades, 0, 12);
    // No narrower range is given, so a negative speed is accepted.
    out.rotationSpeed = Number(piece, path, "rotationSpeed", out.rotationSpeed);
    out.looseBlocks = Whole(piece, path, "looseBlocks", out.looseBlocks, 0, 32);
    out.shards = Whole(piece, path, "shards", out.shards, 1, 64);
    out.travel = Number(piece, path, "travel", out.travel, false, 0, 10, "a number from 0 to 10");
    out.barrel = Flag(piece, path, "barrel", out.barrel);
    out.mass = Number(piece, path, "mass", out.mass, false, 0.01f, 10000, "a positive number of kilograms");
    out.visible = Flag(piece, path, "visible", out.visible);
    out.force = Number(piece, path, "force", out.force, false, 0, 1000, "a number from 0 to 1000");
    ReadSettings(piece, path, out);
    return out;
}

// The "skin" of an enemy entry into `out`.
void ReadEnemySkin(const Json& e, const std::string& path, EnemyPlacement& out) {
    auto it = e.find("skin");
    // Leaves the skin as constructed, all dummy, which stands for a random full skin. Comparing a
    // value that is not a text with "random" is simply false, so such a value goes on to the type
    // check below.
    if (it == e.end() || *it == "random") return;
    std::string names = "random";
    for (int s = 0; s < game::kSkinCount; ++s) names += std::string(", ") + game::SkinNameText(static_cast<game::SkinName>(s));
    if (!it->is_string()) Refuse(Join(path, "skin"), "one of " + names);
    // Starts at 1 although the name list above starts at 0, so the name of value 0 matches nothing
    // and reaches the refusal at the end.
    for (int s = 1; s < game::kSkinCount; ++s) {
        auto skin = static_cast<game::SkinName>(s);
        if (*it != game::SkinNameText(skin)) continue;
        // Writes the same skin to parts 0 to 14, so a named skin is worn whole.
        for (int part = 0; part < 15; ++part) out.skin.At(part) = skin;
        return;
    }
    // A dummy head makes the enemy wear a random full skin, so "dummy" cannot be asked for by name.
    Refuse(Join(path, "skin"), "one of " + names + " (dummy excepted: it means a random skin)");
}

// An entry of the top-level "enemies" list, which may hold just a skin. The position stays at zero
// here; Read fills it in from the spawn point with the same index.
EnemyPlacement ReadEnemy(const Json& e, const std::string& path) {
    if (!e.is_object()) Refuse(path, "an object");
    CheckKeys(e, path, {"skin"});
    EnemyPlacement out;
    out.path = path;
    ReadEnemySkin(e, path, out);
    return out;
}

// ---------------------------------------------------------------- fight entries of the course

bool IsFightEntry(const Json& piece) {
    // A piece that is no object, or has no text under "prefab", gives false rather than an error.
    // It then falls through to ReadPrefab, which refuses it with a full message.
    auto it = piece.is_object() ? piece.find("prefab") : piece.end();
    if (!piece.is_object() || it == piece.end() || !it->is_string()) return false;
    // These names must agree with kFightEntryNames and with the branches of ReadFightEntry, whose
    // last branch takes any name not tested before it as a Fist.
    for (const char* name : {"Enemy", "EnemySpawner", "CrashingEnemySpawner", "WeaponPickup", "Fist", "Crossbow"})
        if (*it == name) return true;
    return false;
}

// The look and the band of an enemy: "skin", "materials" ("enemy" or "skin"), "band" ([x, z]).
void ReadEnemyLook(const Json& piece, const std::string& path, EnemyPlacement& out) {
    // Shared by course enemies and both spawner kinds, so the three accept the same values for
    // skin, materials and band.
    ReadEnemySkin(piece, path, out);
    if (auto it = piece.find("materials"); it != piece.end()) {
        if (*it != "enemy" && *it != "skin") Refuse(Join(path, "materials"), "one of enemy, skin");
        out.enemyLook = *it == "enemy";
    }
    if (auto it = piece.find("band"); it != piece.end()) {
        const char* what = "an array of 2 positive numbers up to 1000 (half-widths in x and z)";
        if (!it->is_array() || it->size() != 2) Refuse(Join(path, "band"), what);
        // Collected first and stored after both numbers pass. [3, 5] gives bandX 3 and bandZ 5;
        // zero is refused, and without the key both stay at 7.
        float band[2];
        for (std::size_t i = 0; i < 2; ++i) {
            std::optional<float> v = engine::JsonFloat((*it)[i]);
            if (!v || !(*v > 0) || *v > 1000) Refuse(Join(path, "band"), what);
            band[i] = *v;
        }
        out.bandX = band[0];
        out.bandZ = band[1];
    }
}

// An enemy placed directly in the course carries its own position, so it needs no entry in
// "spawnPoints". Without "euler" it keeps the default turn of 180 degrees about y.
EnemyPlacement ReadCourseEnemy(const Json& piece, const std::string& path) {
    CheckKeys(piece, path, {"prefab", "position", "euler", "skin", "materials", "band", "platform"});
    EnemyPlacement out;
    out.path = path;
    out.position = Vec(piece, path, "position", Vector3(0), true);
    out.euler = Vec(piece, path, "euler", out.euler, false);
    // The default here is true, unlike the false in EnemyPlacement that entries of the "enemies"
    // list keep.
    out.platform = Flag(piece, path, "platform", true);
    ReadEnemyLook(piece, path, out);
    return out;
}

// The names of the weapon kinds a pickup can hand out.
std::string WeaponKindNames() {
    std::string names;
    // Starts at 1, as the search in ReadFightEntry does, so value 0 is neither offered nor
    // accepted.
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k)
        names += std::string(names.empty() ? "" : ", ") + game::WeaponEquipper::WeaponName(static_cast<game::WeaponEquipper::Weapons>(k));
    return names;
}

// A crossbow hazard: where it stands, which way it shoots (its +z turned by "euler"), how often and
// how fast its arrows fly.
void ReadCrossbow(const Json& piece, const std::string& path, CombatEntry& out) {
    out.kind = CombatKind::Crossbow;
    CheckKeys(piece, path, {"prefab", "position", "euler", "rateOfFire", "speed"});
    out.position = Vec(piece, path, "position", Vector3(0), true);
    out.euler = Vec(piece, path, "euler", Vector3(0), false);
    // The limits are rates, not intervals: 0.05 means a shot every 20 seconds, and 20 means one
    // every 0.05 seconds.
    out.rateOfFire = Number(piece, path, "rateOfFire", out.rateOfFire, false, 0.05f, 20, "a number of shots a second from 0.05 to 20");
    out.speed = Number(piece, path, "speed", out.speed, false, 0.1f, 200, "a speed from 0.1 to 200");
}

// Call this only after IsFightEntry has returned true, because "prefab" is read below without
// checking that it exists or is a text. ReadFightPiece also takes "Enemy" out beforehand; it would
// otherwise be read as a Fist.
CombatEntry ReadFightEntry(const Json& piece, const std::string& path) {
    CombatEntry out;
    out.path = path;
    const std::string kind = piece["prefab"].get<std::string>();
    if (kind == "Crossbow") {
        ReadCrossbow(piece, path, out);
    } else if (kind == "EnemySpawner") {
        out.kind = CombatKind::EnemySpawner;
        // There is no "position" among the keys, so a spawner entry that gives one is refused and
        // out.position stays at zero.
        CheckKeys(piece, path, {"prefab", "count", "active", "skin", "materials", "band"});
        out.count = Whole(piece, path, "count", out.count, 1, 100);
        out.active = Flag(piece, path, "active", out.active);
        ReadEnemyLook(piece, path, out.enemy);
    } else if (kind == "CrashingEnemySpawner") {
        out.kind = CombatKind::CrashingEnemySpawner;
        CheckKeys(piece, path, {"prefab", "position", "size", "spawnPoint", "skin", "materials", "band"});
        out.position = Vec(piece, path, "position", Vector3(0), true);
        out.size = Vec(piece, path, "size", Vector3(8, 2, 8), false, true);
        // Needs out.position, so it comes after that read. The default lies 12 below the entry: a
        // position at y 100 gives a spawn point at y 88.
        out.spawnPoint = Vec(piece, path, "spawnPoint", out.position - Vector3(0, 12, 0), false);
        ReadEnemyLook(piece, path, out.enemy);
    } else if (kind == "WeaponPickup") {
        out.kind = CombatKind::WeaponPickup;
        CheckKeys(piece, path, {"prefab", "position", "kind"});
        out.position = Vec(piece, path, "position", Vector3(0), true);
        auto it = piece.find("kind");
        bool known = false;
        // The tests on it sit in the loop condition, so a missing or non-text "kind" runs no pass
        // at all, leaves known false and is refused below. A match stores the number of the
        // weapon, not its name.
        for (int k = 1; it != piece.end() && it->is_string() && k < game::WeaponEquipper::kWeaponKinds; ++k)
            if (*it == game::WeaponEquipper::WeaponName(static_cast<game::WeaponEquipper::Weapons>(k))) {
                out.weapon = k;
                known = true;
            }
        if (!known) Refuse(Join(path, "kind"), "one of " + WeaponKindNames() + (it == piece.end() ? " (it is required)" : ""));
    } else {
        out.kind = CombatKind::Fist;
        CheckKeys(piece, path, {"prefab", "position", "size", "force", "euler"});
        out.position = Vec(piece, path, "position", Vector3(0), true);
        out.size = Vec(piece, path, "size", Vector3(1, 0.4f, 1), false, true);
        out.force = Number(piece, path, "force", out.force, false, 0, 1000, "a number from 0 to 1000");
        out.euler = Vec(piece, path, "euler", Vector3(0), false);
    }
    return out;
}

// A fight entry of the course goes to the enemies or the fight list; false for any other entry.
bool ReadFightPiece(const Json& piece, const std::string& path, LevelFile& out) {
    if (!IsFightEntry(piece)) return false;
    if (piece["prefab"] == "Enemy") {
        out.enemies.push_back(ReadCourseEnemy(piece, path));
        return true;
    }
    CombatEntry entry = ReadFightEntry(piece, path);
    // Only EnemySpawner is limited to one; the other kinds may repeat. The search runs before the
    // push, so the entry cannot find itself, and the message names the path of the earlier one.
    if (entry.kind == CombatKind::EnemySpawner)
        for (const CombatEntry& e : out.combat)
            if (e.kind == CombatKind::EnemySpawner) Refuse(Join(path, "prefab"), "at most one EnemySpawner per level (" + e.path + " is one)");
    out.combat.push_back(std::move(entry));
    return true;
}

// Builds the result in a local LevelFile and returns it only when the whole tree has passed.
// Sections are read in the order later checks need, not in the order of the file.
LevelFile Read(const Json& root, const std::string& file) {
    if (!root.is_object()) Refuse("(top level)", "an object");
    // "inactiver" and "boundsShower" are allowed here but not read in this function; the whole
    // root is handed to ReadObjectSwitches further down.
    CheckKeys(root, "", {"name", "GameSettings", "launch", "finish", "spawnPoints", "enemies", "course", "bonus", "inactiver",
                         "boundsShower"});
    LevelFile out;
    out.file = file;
    if (auto it = root.find("name"); it != root.end()) {
        if (!it->is_string()) Refuse("name", "a text");
        out.name = it->get<std::string>();
    }
    const Json& settings = Object(root, "", "GameSettings", true);
    CheckKeys(settings, "GameSettings", {"AutoPush"});
    out.gameSettings.AutoPush = Flag(settings, "GameSettings", "AutoPush", false, true);

    const Json& launch = Object(root, "", "launch", true);
    CheckKeys(launch, "launch", {"position", "radius"});
    out.launchPosition = Vec(launch, "launch", "position", out.launchPosition, true);
    out.launchRadius = Number(launch, "launch", "radius", out.launchRadius, false, 0.5f, 20, "a number from 0.5 to 20");

    const Json& finish = Object(root, "", "finish", false);
    CheckKeys(finish, "finish", {"height"});
    out.finishHeight = Number(finish, "finish", "height", out.finishHeight, false, -kCoordinateLimit, kCoordinateLimit,
                              "a number from -100000 to 100000");
    // Runs even when "finish" is absent, so the default is checked against the launch height too.
    // With a launch at y 500 a finish at 490 or above is refused; with a launch at y -60 the
    // default of -67 is refused, since it is not below -70.
    if (out.finishHeight >= out.launchPosition.y - 10)
        Refuse("finish.height", "a height at least 10 below launch.position (" + std::to_string(out.launchPosition.y) + ")");

    const Json& spawns = Object(root, "", "spawnPoints", true);
    CheckKeys(spawns, "spawnPoints", {"player", "enemies"});
    out.playerSpawn = Vec(spawns, "spawnPoints", "player", out.playerSpawn, true);
    if (auto it = spawns.find("enemies"); it != spawns.end()) {
        if (!it->is_array()) Refuse("spawnPoints.enemies", "an array of positions");
        CheckCount(*it, "spawnPoints.enemies");
        for (std::size_t i = 0; i < it->size(); ++i) out.enemySpawns.push_back(Vec((*it)[i], Index("spawnPoints.enemies", i)));
    }
    if (auto it = root.find("enemies"); it != root.end()) {
        if (!it->is_array()) Refuse("enemies", "an array of enemies");
        CheckCount(*it, "enemies");
        for (std::size_t i = 0; i < it->size(); ++i) {
            // Enemies and spawn points are paired by index. Three enemies with two spawn points
            // fail at "enemies[2]", while spare spawn points are accepted.
            if (i >= out.enemySpawns.size())
                Refuse(Index("enemies", i), "a spawn point for this enemy at " + Index("spawnPoints.enemies", i));
            out.enemies.push_back(ReadEnemy((*it)[i], Index("enemies", i)));
            out.enemies.back().position = out.enemySpawns[i];
        }
    }
    auto course = root.find("course");
    // The key is required, but an empty array is accepted.
    if (course == root.end() || !course->is_array()) Refuse("course", "an array of placed prefabs");
    CheckCount(*course, "course");
    // Both ends are excluded. With a finish at -67 and a launch at 500, a height must be above -64
    // and below 500. The lambda reads both values from out, so they must be final before the loop
    // below.
    auto checkHeight = [&out](const std::string& path, float y) {
        if (y >= out.launchPosition.y || y <= out.finishHeight + 3)
            Refuse(Join(path, "position"), "a height between the finish zone (" + std::to_string(out.finishHeight + 3) +
                                               ") and the launch platform (" + std::to_string(out.launchPosition.y) + ")");
    };
    for (std::size_t i = 0; i < course->size(); ++i) {
        if (IsLevelObjectEntry((*course)[i])) {
            LevelObject o = ReadLevelObject((*course)[i], Index("course", i));
            // A level object can report several heights, and each of them must lie within the
            // band.
            for (float y : LevelObjectHeights(o)) checkHeight(o.path, y);
            out.objects.push_back(std::move(o));
            continue;
        }
        // Fight entries go into out.enemies or out.combat and leave the loop here, so the height
        // check applies to level objects and prefabs alone.
        if (ReadFightPiece((*course)[i], Index("course", i), out)) continue;
        PlacedPrefab p = ReadPrefab((*course)[i], Index("course", i));
        checkHeight(p.path, p.position.y);
        out.course.push_back(std::move(p));
    }
    out.switches = ReadObjectSwitches(root);
    const Json& bonus = Object(root, "", "bonus", false);
    CheckKeys(bonus, "bonus", {"skinPoints"});
    if (auto it = bonus.find("skinPoints"); it != bonus.end()) {
        if (!it->is_array()) Refuse("bonus.skinPoints", "an array of positions");
        CheckCount(*it, "bonus.skinPoints");
        for (std::size_t i = 0; i < it->size(); ++i) out.bonusSkinPoints.push_back(Vec((*it)[i], Index("bonus.skinPoints", i)));
    }
    return out;
}

std::string LineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A parser path ("$.course[3].size") as the reader's messages write it ("course[3].size").
std::string LevelPath(const std::string& jsonPath) {
    if (jsonPath == "$") return "(top level)";
    // The "$" always goes, and the dot only if one follows: "$.name" becomes "name" and "$[0]"
    // becomes "[0]".
    return jsonPath.rfind("$.", 0) == 0 ? jsonPath.substr(2) : jsonPath.substr(1);
}

// Hands out a reference, so the setter and LevelDirectory work on the same string. Being local to
// the function, it is constructed on first use, even if that comes during static initialisation.
std::string& LevelDirectoryOverride() {
    static std::string dir;
    return dir;
}

}  // namespace level_reader

using namespace level_reader;

const char* PrefabKindName(PrefabKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k.name;
    return "GroundSlab";
}

bool ParseLevelFile(const std::string& text, const std::string& file, LevelFile& out, std::string* error) {
    // The limit of 2097152 bytes itself passes. LoadLevelFile has a similar check, but text handed
    // in directly meets its first one here.
    if (text.size() > kMaxLevelFileBytes) {
        if (error)
            *error = file + ": expected a level file of at most " + std::to_string(kMaxLevelFileBytes) + " bytes (it has " +
                     std::to_string(text.size()) + ")";
        return false;
    }
    Json root;
    try {
        root = engine::ParseJsonInput(text);
    } catch (const engine::JsonInputError& e) {
        if (!error) return false;
        if (e.kind == engine::JsonInputError::Kind::Syntax)
            *error = file + ": offset " + std::to_string(e.byte) + " (" + LineAndColumn(text, e.byte ? e.byte - 1 : 0) +
                     "): expected valid JSON (" + e.what() + ")";
        else if (e.kind == engine::JsonInputError::Kind::TooDeep)
            *error = file + ": " + LevelPath(e.path) + ": expected at most " + std::to_string(engine::kMaxJsonDepth) +
                     " levels of nested arrays and objects";
        else
            *error = file + ": " + LevelPath(e.path) + ": expected a number within the range of numbers (found " + e.found + ")";
        return false;
    }
    try {
        // The assignment happens only after Read has returned. A Refusal skips it, which is how
        // out keeps its old content on failure.
        out = Read(root, file);
    } catch (const Refusal& r) {
        if (error) *error = file + ": " + r.path + ": expected " + r.expected;
        return false;
    }
    return true;
}

bool LoadLevelFile(const std::string& path, LevelFile& out, std::string* error) {
    // Binary mode keeps line endings as they are on disk, so the byte offsets in syntax errors
    // match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": expected a readable level file (it cannot be opened)";
        return false;
    }
    // Refuse an oversized file before reading it into memory.
    std::error_code ec;
    // This overload reports failure through ec instead of throwing. If the size cannot be found,
    // the check is skipped and ParseLevelFile still measures the text once it is read.
    const auto bytes = fs::file_size(path, ec);
    if (!ec && bytes > kMaxLevelFileBytes) {
        if (error)
            *error = path + ": expected a level file of at most " + std::to_string(kMaxLevelFileBytes) + " bytes (it has " +
                     std::to_string(bytes) + ")";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelFile(text.str(), path, out, error);
}

void SetLevelDirectory(std::string dir) { LevelDirectoryOverride() = std::move(dir); }

// An empty override counts as none, so SetLevelDirectory("") goes back to the assets directory.
// The result is worked out anew on each call.
std::string LevelDirectory() {
    if (!LevelDirectoryOverride().empty()) return LevelDirectoryOverride();
    return engine::Paths::assetsPath() + "/levels";
}

namespace {
std::string& FileOverride() {
    static std::string path;
    return path;
}
}  // namespace

void SetLevelFileOverride(std::string path) { FileOverride() = std::move(path); }
const std::string& LevelFileOverride() { return FileOverride(); }

std::string LevelFilePath(int level) {
    // While an override is set the level number is ignored, and each level gets the same file.
    if (!FileOverride().empty()) return FileOverride();
    // Every level has its own file; a missing one is refused by the scene's check like a bad one.
    return (fs::path(LevelDirectory()) / ("level" + std::to_string(level) + ".json")).string();
}

// Follows the directory override but not the file override, so a file set for the level scenes
// leaves the bonus scene on its own.
std::string BonusLevelFilePath() { return (fs::path(LevelDirectory()) / "bonus1.json").string(); }

}  // namespace content
