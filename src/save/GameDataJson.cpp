/*
 * Converts a GameData record to JSON and back. ToJson writes the fields in save order, with null
 * for a null array. FromJson runs a Parser that carries a path such as "$.skins[2].parts" down the
 * document and puts it into the GameDataJsonError for bad input. Strict mode also refuses missing
 * and unknown fields, while lenient mode leaves a missing field at its default and ignores unknown
 * ones; a value of the wrong type is refused in both.
 */
#include "save/GameDataJson.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

namespace game {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A braced list of pairs that each start with a string becomes a JSON object, here with the two
// keys, and not an array.
ordered_json Part(const PartInfo& p) { return {{"skinIndex", p.skinIndex}, {"partIndex", p.partIndex}}; }

template <class T>
ordered_json Array(const SaveArray<T>& a) {
    if (a.isNull()) return nullptr;
    ordered_json j = ordered_json::array();
    // The cast gives the library a plain bool or int whatever the iteration yields, so flags come
    // out as true or false.
    for (const auto& v : a) j.push_back(static_cast<T>(v));
    return j;
}

class Parser {
public:
    explicit Parser(GameDataJson::Mode mode) : strict_(mode == GameDataJson::Mode::Strict) {}

    GameData Game(const json& j) {
        const std::string p = "$";
        // This list has to name each field read below: strict mode would refuse a document holding
        // one that is left out here.
        Object(j, p, {"level", "selectedLevel", "money", "skins", "weapons", "selectedSkin", "selectedWeapon",
                      "randomSelectedPart", "bonusSkin", "interShows", "interPart", "startCount", "freeBonusTaken",
                      "interProtection", "isVibrationsOn"});
        GameData d;
        Int(j, "level", p, d.level);
        Int(j, "selectedLevel", p, d.selectedLevel);
        Int(j, "money", p, d.money);
        if (const json* skins = Field(j, "skins", p)) {
            std::string at = p + ".skins";
            if (!skins->is_null()) {
                if (!skins->is_array()) Fail(at, "expected an array of skins or null", *skins);
                // Made non-null before the loop, so [] gives an empty array while a JSON null
                // leaves the field null.
                d.skins = SaveArray<Skin>::Empty();
                for (std::size_t i = 0; i < skins->size(); ++i) {
                    std::string e = at + "[" + std::to_string(i) + "]";
                    const json& s = (*skins)[i];
                    Object(s, e, {"parts"});
                    Skin skin;
                    Bools(s, "parts", e, skin.parts);
                    d.skins.push_back(skin);
                }
            }
        }
        Bools(j, "weapons", p, d.weapons);
        if (const json* s = Field(j, "selectedSkin", p)) {
            std::string at = p + ".selectedSkin";
            Object(*s, at, {"selectedParts"});
            Ints(*s, "selectedParts", at, d.selectedSkin.selectedParts);
        }
        Int(j, "selectedWeapon", p, d.selectedWeapon);
        PartField(j, "randomSelectedPart", p, d.randomSelectedPart);
        Int(j, "bonusSkin", p, d.bonusSkin);
        Int(j, "interShows", p, d.interShows);
        PartField(j, "interPart", p, d.interPart);
        Int(j, "startCount", p, d.startCount);
        Bool(j, "freeBonusTaken", p, d.freeBonusTaken);
        Bool(j, "interProtection", p, d.interProtection);
        Bool(j, "isVibrationsOn", p, d.isVibrationsOn);
        return d;
    }

private:
    [[noreturn]] static void Fail(const std::string& path, const std::string& problem, const json& found) {
        // Containers are described, not printed: a hostile document may be huge.
        std::string text = found.is_array()    ? "an array of " + std::to_string(found.size())
                           : found.is_object() ? "an object of " + std::to_string(found.size()) + " keys"
                                               : found.dump(-1, ' ', false, json::error_handler_t::replace);
        // Text over 40 bytes is cut to 37 plus three dots. The replace handler above keeps dump
        // from throwing on a string that is not valid UTF-8.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        throw GameDataJsonError(path + ": " + problem + ", found " + text);
    }

    // Has to run before Field is used on the same value: find on a number or an array simply
    // reports no such key, so lenient mode would otherwise take it for a record with everything
    // missing.
    void Object(const json& j, const std::string& path, std::initializer_list<const char*> keys) const {
        if (!j.is_object()) Fail(path, "expected an object", j);
        if (!strict_) return;
        std::set<std::string> known(keys.begin(), keys.end());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) throw GameDataJsonError(path + "." + it.key() + ": unknown field");
    }

    // Returns a pointer into the document, or null for a missing key in lenient mode; strict mode
    // throws instead. A key that holds a JSON null is found and returned, so callers deal with
    // that themselves.
    const json* Field(const json& j, const char* key, const std::string& path) const {
        auto it = j.find(key);
        if (it != j.end()) return &*it;
        if (strict_) throw GameDataJsonError(path + "." + key + ": missing field");
        return nullptr;
    }

    static int IntValue(const json& v, const std::string& path) {
        if (v.is_number_integer()) {
            // Unsigned values are compared as unsigned: read as signed 64-bit,
            // 18446744073709551615 would turn into -1 and pass the range test.
            bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                               : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
            if (fits) return v.get<int>();
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // Whole floats are accepted, so 5.0 gives 5 while 5.5 is refused. The range is tested
            // before the cast, because converting a double that does not fit an int is undefined.
            if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
        }
        Fail(path, "expected a 32-bit integer", v);
    }

    void Int(const json& j, const char* key, const std::string& path, int& out) const {
        if (const json* v = Field(j, key, path)) out = IntValue(*v, path + "." + key);
    }

    void Bool(const json& j, const char* key, const std::string& path, bool& out) const {
        if (const json* v = Field(j, key, path)) {
            if (!v->is_boolean()) Fail(path + "." + key, "expected true or false", *v);
            out = v->get<bool>();
        }
    }

    void Bools(const json& j, const char* key, const std::string& path, SaveArray<bool>& out) const {
        const json* v = Field(j, key, path);
        // A missing key or a null leaves the array as the caller made it, which is null in a new
        // record.
        if (!v || v->is_null()) return;
        std::string at = path + "." + key;
        if (!v->is_array()) Fail(at, "expected an array of booleans or null", *v);
        out = SaveArray<bool>::Empty();
        for (std::size_t i = 0; i < v->size(); ++i) {
            // A failure part-way leaves out partly filled, but the exception also discards the
            // record being built.
            if (!(*v)[i].is_boolean()) Fail(at + "[" + std::to_string(i) + "]", "expected true or false", (*v)[i]);
            out.push_back((*v)[i].get<bool>());
        }
    }

    void Ints(const json& j, const char* key, const std::string& path, SaveArray<int>& out) const {
        const json* v = Field(j, key, path);
        if (!v || v->is_null()) return;
        std::string at = path + "." + key;
        if (!v->is_array()) Fail(at, "expected an array of integers or null", *v);
        out = SaveArray<int>::Empty();
        for (std::size_t i = 0; i < v->size(); ++i) out.push_back(IntValue((*v)[i], at + "[" + std::to_string(i) + "]"));
    }

    // Unlike the arrays, a part may not be null: Object refuses it. In lenient mode either index
    // may be missing and then stays at its default.
    void PartField(const json& j, const char* key, const std::string& path, PartInfo& out) const {
        const json* v = Field(j, key, path);
        if (!v) return;
        std::string at = path + "." + key;
        Object(*v, at, {"skinIndex", "partIndex"});
        Int(*v, "skinIndex", at, out.skinIndex);
        Int(*v, "partIndex", at, out.partIndex);
    }

    bool strict_;
};

}  // namespace

ordered_json GameDataJson::ToJson(const GameData& d) {
    ordered_json skins = nullptr;
    if (!d.skins.isNull()) {
        skins = ordered_json::array();
        // The doubled braces matter: one pair inside a list makes an object with the key "parts",
        // whereas the pair alone would be open to being read as a two-element array.
        for (const Skin& s : d.skins) skins.push_back({{"parts", Array(s.parts)}});
    }
    // ordered_json keeps keys in insertion order, so the order of these assignments is the order
    // of the output.
    ordered_json j;
    j["level"] = d.level;
    j["selectedLevel"] = d.selectedLevel;
    j["money"] = d.money;
    j["skins"] = skins;
    j["weapons"] = Array(d.weapons);
    j["selectedSkin"] = {{"selectedParts", Array(d.selectedSkin.selectedParts)}};
    j["selectedWeapon"] = d.selectedWeapon;
    j["randomSelectedPart"] = Part(d.randomSelectedPart);
    j["bonusSkin"] = d.bonusSkin;
    j["interShows"] = d.interShows;
    j["interPart"] = Part(d.interPart);
    j["startCount"] = d.startCount;
    j["freeBonusTaken"] = d.freeBonusTaken;
    j["interProtection"] = d.interProtection;
    j["isVibrationsOn"] = d.isVibrationsOn;
    return j;
}

// A Parser holds nothing but the mode, so a new one for each call costs little and carries no
// state over.
GameData GameDataJson::FromJson(const json& j, Mode mode) { return Parser(mode).Game(j); }

}  // namespace game
