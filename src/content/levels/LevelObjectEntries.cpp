/*
 * Turns level-object entries of a course into game objects in two stages. ReadLevelObject finds
 * the kind by name, checks the entry's keys and values and fills a LevelObject; PlaceLevelObject
 * later hands that record to the factory for its kind and applies the entry's settings. Bad input
 * leaves the reading stage as a thrown Refusal, so a half-read record is never returned. The
 * level-wide switches take the same two steps, but act on the finished course, so its pieces must
 * already be in place.
 */
#include "content/levels/LevelObjectEntries.h"

#include "content/course/ObjectPrefabs.h"
#include "content/levels/LevelFileReader.h"
#include "content/levels/PrefabSettings.h"
#include "level_objects/BoundsShower.h"
#include "level_objects/Inactiver.h"

namespace content {

using namespace level_reader;

namespace {

// The wording for the bounds 0.1f and 1000 passed next to it for "distance" and "height". It is
// not derived from them, so change both together.
constexpr const char* kLimit = "a number from 0.1 to 1000";

struct ObjectKindInfo {
    ObjectKind kind;
    const char* name;
};
// The one link between a kind and its spelling in the file, used in both directions. A new kind
// needs a row here and a case in both switches below; without the row its entries are not
// recognised.
constexpr ObjectKindInfo kObjectKinds[] = {
    {ObjectKind::Laser, "Laser"},           {ObjectKind::ThickLaser, "ThickLaser"},
    {ObjectKind::Fan, "Fan"},               {ObjectKind::FanTube, "FanTube"},
    {ObjectKind::Rotator, "Rotator"},       {ObjectKind::EulerRotater, "EulerRotater"},
    {ObjectKind::TwistingPlatform, "TwistingPlatform"}, {ObjectKind::Coin, "Coin"},
    {ObjectKind::CoinLine, "CoinLine"},     {ObjectKind::Parachute, "Parachute"},
    {ObjectKind::DropSurface, "DropSurface"}, {ObjectKind::ClonePortal, "ClonePortal"},
};

// Answers null instead of refusing, so IsLevelObjectEntry can probe an entry of another sort, even
// one that is no object. The pointer leads into the constant table and stays valid.
const ObjectKindInfo* Find(const nlohmann::json& piece) {
    if (!piece.is_object()) return nullptr;
    auto it = piece.find("prefab");
    if (it == piece.end() || !it->is_string()) return nullptr;
    for (const ObjectKindInfo& k : kObjectKinds)
        if (*it == k.name) return &k;
    return nullptr;
}

// The position in `names` is the stored number, so "burn" gives 2 and the order must not change. A
// missing type gives 0; a value that is not a string equals none of the names and is refused.
int LaserType(const Json& piece, const std::string& path) {
    auto it = piece.find("type");
    if (it == piece.end()) return 0;
    static const char* names[] = {"break", "cut", "burn", "electrocute"};
    for (int i = 0; i < 4; ++i)
        if (*it == names[i]) return i;
    Refuse(Join(path, "type"), "one of break, cut, burn, electrocute");
}

}  // namespace

bool IsLevelObjectEntry(const nlohmann::json& piece) { return Find(piece) != nullptr; }

const char* ObjectKindName(ObjectKind kind) {
    for (const ObjectKindInfo& k : kObjectKinds)
        if (k.kind == kind) return k.name;
    // Reached only by a kind without a row in the table.
    return "Coin";
}

std::string ObjectKindNames() {
    std::string out;
    for (const ObjectKindInfo& k : kObjectKinds) out += std::string(", ") + k.name;
    return out;
}

// The key check per kind comes first because the reads after the switch run for every kind. A key
// that does not belong to the kind is refused there, so those reads find it absent and take their
// fallback.
LevelObject ReadLevelObject(const nlohmann::json& piece, const std::string& path) {
    const ObjectKindInfo* info = Find(piece);
    if (!info) Refuse(Join(path, "prefab"), "a level object kind");
    LevelObject o;
    o.kind = info->kind;
    o.path = path;
    switch (o.kind) {
        case ObjectKind::Laser: CheckKeys(piece, path, {"prefab", "position", "euler", "type", "distance", "settings"}); break;
        case ObjectKind::ThickLaser:
            CheckKeys(piece, path, {"prefab", "position", "euler", "type", "distance", "radius", "settings"});
            break;
        case ObjectKind::Fan: CheckKeys(piece, path, {"prefab", "position", "euler", "radius", "speed", "settings"}); break;
        case ObjectKind::FanTube:
            CheckKeys(piece, path, {"prefab", "position", "yaw", "fans", "spacing", "height", "radius", "power", "settings"});
            break;
        case ObjectKind::Rotator: CheckKeys(piece, path, {"prefab", "position", "euler", "size", "speed", "settings"}); break;
        case ObjectKind::EulerRotater: CheckKeys(piece, path, {"prefab", "position", "euler", "size", "spin", "settings"}); break;
        case ObjectKind::TwistingPlatform: CheckKeys(piece, path, {"prefab", "position", "size", "speed", "settings"}); break;
        case ObjectKind::Coin: CheckKeys(piece, path, {"prefab", "position", "settings"}); break;
        case ObjectKind::CoinLine: CheckKeys(piece, path, {"prefab", "position", "end", "count", "arc", "settings"}); break;
        case ObjectKind::Parachute: CheckKeys(piece, path, {"prefab", "position", "radius", "force", "settings"}); break;
        case ObjectKind::DropSurface: CheckKeys(piece, path, {"prefab", "position", "euler", "size", "settings"}); break;
        case ObjectKind::ClonePortal: CheckKeys(piece, path, {"prefab", "position", "count", "radius", "settings"}); break;
    }
    o.position = Vec(piece, path, "position", Vector3(0), true, false);
    o.euler = Vec(piece, path, "euler", Vector3(0), false, false);
    // Of the kinds, only FanTube accepts "yaw", and it accepts no "euler"; for the rest the
    // fallback keeps the y angle just read.
    o.euler.y = Number(piece, path, "yaw", o.euler.y, false, -3600, 3600, "a number of degrees from -3600 to 3600");
    o.size = Vec(piece, path, "size", o.size, false, true);
    o.laserType = LaserType(piece, path);
    const bool fan = o.kind == ObjectKind::Fan || o.kind == ObjectKind::FanTube;
    // The last value, 1.6, serves ClonePortal; the remaining kinds do not use the radius when
    // placed.
    const float defaultRadius = o.kind == ObjectKind::ThickLaser ? 1 : fan ? 1.2f : o.kind == ObjectKind::Parachute ? 2.2f : 1.6f;
    o.distance = Number(piece, path, "distance", o.distance, false, 0.1f, 1000, kLimit);
    // Beam length and column height share one field. A Laser with "distance" 20 has no "height",
    // so the fallback keeps 20; a FanTube cannot have "distance" and gets its "height", or 8.
    o.distance = Number(piece, path, "height", o.kind == ObjectKind::FanTube ? 8 : o.distance, false, 0.1f, 1000, kLimit);
    o.radius = Number(piece, path, "radius", defaultRadius, false, 0.1f, 100, "a number from 0.1 to 100");
    const bool portal = o.kind == ObjectKind::ClonePortal, line = o.kind == ObjectKind::CoinLine;
    // Three kinds share `count` under different limits. "fans" is read for all of them, then a
    // portal or a coin line replaces the result with its own "count".
    o.count = Whole(piece, path, "fans", 3, 1, 16);
    if (portal) o.count = Whole(piece, path, "count", 2, 1, 10);
    if (line) o.count = Whole(piece, path, "count", 5, 1, 200);
    o.spacing = Number(piece, path, "spacing", o.spacing, false, 0.1f, 100, "a number from 0.1 to 100");
    o.power = Number(piece, path, "power", o.power, false, 0, 10000, "a number from 0 to 10000");
    // The last value, 45, is the default of a Rotator; kinds without a "speed" key ignore the
    // field.
    const float defaultSpeed = o.kind == ObjectKind::Fan ? 240 : o.kind == ObjectKind::TwistingPlatform ? 360 : 45;
    o.speed = Number(piece, path, "speed", defaultSpeed, false, -36000, 36000, "a number of degrees per second from -36000 to 36000");
    if (auto it = piece.find("spin"); it != piece.end()) {
        o.spin = Vec(*it, Join(path, "spin"), false);
        // Vec checks against the coordinate limit, so the speed limit is tested here for each
        // axis, with both ends allowed.
        for (int i = 0; i < 3; ++i)
            if (std::abs(o.spin[i]) > 36000) Refuse(Join(path, "spin"), "3 speeds from -36000 to 36000 degrees per second");
    }
    // Required for a coin line only. It is a point in the same space as `position`, not an offset
    // from it.
    o.end = Vec(piece, path, "end", o.position, line, false);
    o.arcHeight = Number(piece, path, "arc", 0, false, -1000, 1000, "a number from -1000 to 1000");
    o.force = Number(piece, path, "force", o.force, false, 0, 1000, "a number from 0 to 1000");
    // ReadSettings fills a PlacedPrefab, so a temporary one receives the settings and only these
    // are moved out.
    PlacedPrefab withSettings;
    ReadSettings(piece, path, withSettings);
    o.settings = std::move(withSettings.settings);
    return o;
}

// A coin line from y 10 to y 4 with an arc of 3 gives 10, 4 and 13. Other kinds give just the
// height of their position, without size or radius.
std::vector<float> LevelObjectHeights(const LevelObject& o) {
    if (o.kind == ObjectKind::CoinLine) return {o.position.y, o.end.y, o.position.y + o.arcHeight};
    return {o.position.y};
}

// The presence of "inactiver" switches it on, so an empty object means on, by renderers; a plain
// true or false is refused. "boundsShower" is an ordinary flag. `root` must be a JSON object.
ObjectSwitches ReadObjectSwitches(const nlohmann::json& root) {
    ObjectSwitches out;
    if (auto it = root.find("inactiver"); it != root.end()) {
        if (!it->is_object()) Refuse("inactiver", "an object {\"isRendering\": true or false}");
        CheckKeys(*it, "inactiver", {"isRendering"});
        out.inactiver = true;
        out.inactiverRendering = Flag(*it, "inactiver", "isRendering", true, false);
    }
    out.boundsShower = Flag(root, "", "boundsShower", false, false);
    return out;
}

// Expects a record from ReadLevelObject, as it checks no values itself. The objects are gathered
// in a list because a coin line makes several, and each coin must get the settings.
void PlaceLevelObject(const LevelObject& o, const std::string& file, engine::Transform* parent) {
    const Vector3& p = o.position;
    std::vector<engine::GameObject*> made;
    switch (o.kind) {
        case ObjectKind::Laser: made.push_back(&MakeLaser(p, o.euler, o.laserType, o.distance, false, 1, parent)); break;
        case ObjectKind::ThickLaser: made.push_back(&MakeLaser(p, o.euler, o.laserType, o.distance, true, o.radius, parent)); break;
        case ObjectKind::Fan: made.push_back(&MakeFan(p, o.radius, o.speed, o.euler, parent)); break;
        case ObjectKind::FanTube:
            made.push_back(&MakeFanTube(p, o.count, o.spacing, o.distance, o.radius, o.power, o.euler.y, parent));
            break;
        case ObjectKind::Rotator: made.push_back(&MakeRotatingPlatform(p, o.size, o.speed, o.euler, parent)); break;
        case ObjectKind::EulerRotater: made.push_back(&MakeSpinningPlatform(p, o.size, o.spin, o.euler, parent)); break;
        case ObjectKind::TwistingPlatform: made.push_back(&MakeTwistingPlatform(p, o.size, o.speed, parent)); break;
        case ObjectKind::Coin: made.push_back(&MakeCoin(p, parent)); break;
        case ObjectKind::CoinLine:
            for (const Vector3& at : CoinLinePoints(p, o.end, o.count, o.arcHeight)) made.push_back(&MakeCoin(at, parent));
            break;
        case ObjectKind::Parachute: made.push_back(&MakeParachute(p, o.radius, o.force, parent)); break;
        case ObjectKind::DropSurface: made.push_back(&MakeDropSurface(p, o.size, o.euler, parent)); break;
        case ObjectKind::ClonePortal: made.push_back(&MakeClonePortal(p, o.count, o.radius, parent)); break;
    }
    // Settings come after the factory, so they override the values it gave the same fields.
    for (engine::GameObject* m : made) ApplyPrefabSettings(*m, o.settings, file);
}

// Goes through the direct children only, so a piece added to the course later gets neither
// component. BoundsShower is added just where the child itself has a MeshRenderer.
void ApplyObjectSwitches(const ObjectSwitches& switches, engine::GameObject& course) {
    if (!switches.inactiver && !switches.boundsShower) return;
    for (engine::Transform* piece : course.transform().children()) {
        engine::GameObject& o = piece->gameObject();
        if (switches.inactiver) o.AddComponent<game::Inactiver>().IsRendering = switches.inactiverRendering;
        if (switches.boundsShower && o.GetComponent<engine::MeshRenderer>()) o.AddComponent<game::BoundsShower>();
    }
}

}  // namespace content
