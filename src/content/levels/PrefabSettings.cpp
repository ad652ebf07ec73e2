/*
 * Lets a level file set single component fields of a placed prefab by name. CheckPrefabSetting
 * tests a setting without any scene: it makes a spare component, has KindFinder learn the field's
 * type through Fields, and compares the JSON value with it. ApplyPrefabSettings later sends a
 * Writer through the Fields of the real components. The Writer converts without checking, so a
 * setting must pass the check before it is applied.
 */
#include "content/levels/PrefabSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "characters/ClonePortal.h"
#include "combat/Fist.h"
#include "level_objects/BreakObstacle.h"
#include "level_objects/Fan.h"
#include "level_objects/FanTube.h"
#include "level_objects/Inactiver.h"
#include "level_objects/Parachute.h"
#include "level_objects/Rotator.h"
#include "level_objects/ThickLaser.h"
#include "level_objects/TwistingPlatform.h"
#include "rewards/EulerRotater.h"
#include "level_objects/DeathTrigger.h"
#include "level_objects/Glass.h"
#include "level_objects/Ground.h"
#include "level_objects/PhysicObstacl.h"
#include "level_objects/SawRing.h"
#include "level_objects/Spikes.h"
#include "level_objects/WoodRing.h"
#include "platform/engine/Log.h"
#include "platform/storage/JsonInput.h"

namespace content {

namespace {

using Json = nlohmann::json;
using Factory = std::function<std::unique_ptr<engine::Component>()>;

// Wraps the construction of a T so that types can sit in one list; each call of the factory makes
// a new component owned by the caller.
template <class T>
Factory Make() {
    return [] { return std::make_unique<T>(); };
}

// Each name must equal the TypeName() of its component, because ApplyPrefabSettings compares the
// two. With a differing name a setting would pass the check and then find nothing to write to. A
// type not listed here cannot be set from a level file.
const std::vector<std::pair<std::string, Factory>>& Registry() {
    static const std::vector<std::pair<std::string, Factory>> list = {
        {"Ground", Make<game::Ground>()},         {"Glass", Make<game::Glass>()},
        {"WoodRing", Make<game::WoodRing>()},     {"SawRing", Make<game::SawRing>()},
        {"Spikes", Make<game::Spikes>()},         {"PhysicObstacl", Make<game::PhysicObstacl>()},
        {"BreakObstacle", Make<game::BreakObstacle>()}, {"DeathTrigger", Make<game::DeathTrigger>()},
        {"Fist", Make<game::Fist>()},
        {"Laser", Make<game::Laser>()},           {"ThickLaser", Make<game::ThickLaser>()},
        {"Fan", Make<game::Fan>()},               {"FanTube", Make<game::FanTube>()},
        {"Rotator", Make<game::Rotator>()},       {"EulerRotater", Make<game::EulerRotater>()},
        {"TwistingPlatform", Make<game::TwistingPlatform>()}, {"Parachute", Make<game::Parachute>()},
        {"ClonePortal", Make<game::ClonePortal>()}, {"Inactiver", Make<game::Inactiver>()},
    };
    return list;
}

// None means that no visited field had the wanted name.
enum class Kind { None, Bool, Int, Enum, Float, String, Vector3, Quaternion, Color, Ref, List };

// Finds the kind of one named field.
class KindFinder : public engine::FieldVisitor {
public:
    explicit KindFinder(const std::string& name) : name_(name) {}
    Kind kind = Kind::None;
    int min = 0, max = 0;  // of an enumeration
    void Visit(const char* n, bool&) override { Note(n, Kind::Bool); }
    void Visit(const char* n, int&) override { Note(n, Kind::Int); }
    void Visit(const char* n, float&) override { Note(n, Kind::Float); }
    void Visit(const char* n, std::string&) override { Note(n, Kind::String); }
    void Visit(const char* n, engine::Vector3&) override { Note(n, Kind::Vector3); }
    void Visit(const char* n, engine::Quaternion&) override { Note(n, Kind::Quaternion); }
    void Visit(const char* n, engine::Color&) override { Note(n, Kind::Color); }
    void Visit(const char* n, engine::RefBase&) override { Note(n, Kind::Ref); }
    // Does not go through Note because the limits must be stored together with the kind. As there,
    // the first field of that name wins.
    void VisitEnum(const char* n, int&, int lowest, int highest) override {
        if (kind != Kind::None || name_ != n) return;
        kind = Kind::Enum;
        min = lowest;
        max = highest;
    }
    bool BeginList(const char* n, std::size_t&) override {
        Note(n, Kind::List);
        return false;  // lists hold references or records that only the prefab knows how to fill
    }

private:
    void Note(const char* n, Kind k) {
        if (kind == Kind::None && name_ == n) kind = k;
    }
    // Held by reference, so the string must outlive the finder.
    const std::string& name_;
};

// An array of n numbers that floats hold.
bool IsNumberArray(const Json& v, std::size_t n) {
    // The length must match exactly, which lets Writer index the elements without a test of its
    // own.
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!engine::JsonFloat(e)) return false;
    return true;
}

// Writes one named field from a checked JSON value.
class Writer : public engine::FieldVisitor {
public:
    // Keeps references to both arguments, so they must outlive the writer. The value must have
    // passed CheckPrefabSetting for this component and field: get throws on a wrong JSON type, and
    // indexing past the end of a const array is undefined.
    Writer(const std::string& name, const Json& value) : name_(name), value_(value) {}
    void Visit(const char* n, bool& v) override {
        if (name_ == n) v = value_.get<bool>();
    }
    void Visit(const char* n, int& v) override {
        if (name_ == n) v = value_.get<int>();
    }
    void Visit(const char* n, float& v) override {
        if (name_ == n) v = value_.get<float>();
    }
    void Visit(const char* n, std::string& v) override {
        if (name_ == n) v = value_.get<std::string>();
    }
    void Visit(const char* n, engine::Vector3& v) override {
        if (name_ == n) v = {value_[0].get<float>(), value_[1].get<float>(), value_[2].get<float>()};
    }
    // The file gives a rotation as three Euler angles in degrees, not as four quaternion parts.
    void Visit(const char* n, engine::Quaternion& v) override {
        if (name_ == n) v = engine::math::Euler(value_[0].get<float>(), value_[1].get<float>(), value_[2].get<float>());
    }
    void Visit(const char* n, engine::Color& v) override {
        if (name_ != n) return;
        // Three numbers mean an opaque colour: [1, 0.5, 0] is written with alpha 1.
        v = {value_[0].get<float>(), value_[1].get<float>(), value_[2].get<float>(),
             value_.size() > 3 ? value_[3].get<float>() : 1.0f};
    }
    // Declines lists as KindFinder does; the check has already refused a setting that names one.
    bool BeginList(const char*, std::size_t&) override { return false; }

private:
    const std::string& name_;
    const Json& value_;
};

}  // namespace

// Built once, in registry order, so the returned reference stays valid and messages list the types
// in a fixed order.
const std::vector<std::string>& SettableComponents() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Registry()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// `expected` is filled in for accepted values of a known field too, so only the returned bool
// tells whether the value fits.
bool CheckPrefabSetting(const std::string& component, const std::string& field, const Json& value,
                        std::string& expected) {
    const Factory* make = nullptr;
    for (const auto& entry : Registry())
        if (entry.first == component) make = &entry.second;
    if (!make) {
        expected = "a component type of the course prefabs (";
        for (std::size_t i = 0; i < SettableComponents().size(); ++i)
            expected += (i ? ", " : "") + SettableComponents()[i];
        expected += ")";
        return false;
    }
    // This component exists only to have its fields visited; it is never attached to a game object
    // and is destroyed on return.
    std::unique_ptr<engine::Component> prototype = (*make)();
    KindFinder finder(field);
    prototype->Fields(finder);
    switch (finder.kind) {
        case Kind::None: expected = "a field of " + component; return false;
        case Kind::Ref: expected = "a plain value, not a reference (the prefab wires " + field + ")"; return false;
        case Kind::List: expected = "a plain value, not a list (the prefab fills " + field + ")"; return false;
        case Kind::Bool: expected = "true or false"; return value.is_boolean();
        case Kind::Int: expected = "a whole number (32-bit)"; return engine::JsonInt32(value).has_value();
        case Kind::Enum: {
            expected = "a whole number from " + std::to_string(finder.min) + " to " + std::to_string(finder.max);
            std::optional<int> v = engine::JsonInt32(value);
            // Both limits are allowed: with 0 to 3, the value 3 passes and 4 does not.
            return v && *v >= finder.min && *v <= finder.max;
        }
        case Kind::Float: expected = "a number"; return engine::JsonFloat(value).has_value();
        case Kind::String: expected = "a text"; return value.is_string();
        case Kind::Vector3: expected = "an array of 3 numbers"; return IsNumberArray(value, 3);
        case Kind::Quaternion: expected = "an array of 3 Euler angles in degrees"; return IsNumberArray(value, 3);
        case Kind::Color:
            expected = "an array of 3 or 4 numbers from 0 to 1";
            // Has to come before the range test, which reads each element as a float. [1, 0.5, 0]
            // passes both, while [255, 0, 0] fails the second.
            if (!IsNumberArray(value, 3) && !IsNumberArray(value, 4)) return false;
            for (const auto& e : value)
                if (e.get<float>() < 0 || e.get<float>() > 1) return false;
            return true;
    }
    return false;
}

// Settings are applied in list order, so of two for the same field the later one stays. One
// setting writes to every component of its type found under `root`.
void ApplyPrefabSettings(engine::GameObject& root, const std::vector<PrefabSetting>& settings, const std::string& file) {
    for (const PrefabSetting& s : settings) {
        int written = 0;
        for (engine::Component* c : root.GetComponentsInChildren<engine::Component>(true)) {
            if (s.component != c->TypeName()) continue;
            Writer writer(s.field, s.value);
            c->Fields(writer);
            // Counts matching components, not changed fields, as the field's existence was settled
            // by the check. Zero means the type is known but this prefab lacks it, which costs a
            // warning and not the level.
            ++written;
        }
        if (written == 0)
            engine::Log::Warn(file, ": ", s.path, ": this prefab has no ", s.component, "; the setting is left out");
    }
}

}  // namespace content
