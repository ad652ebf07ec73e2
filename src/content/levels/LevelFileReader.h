#pragma once
// The checked readers of a level file's values, shared by the reader of every kind of entry. Each
// refuses a bad value by throwing Refusal with the value's JSON path and what was expected; the
// reader turns that into "<file>: <path>: expected <what>".
#include <cstddef>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"

namespace content::level_reader {

using Json = nlohmann::json;

struct Refusal {
    std::string path, expected;
};

[[noreturn]] void Refuse(const std::string& path, const std::string& expected);
std::string Join(const std::string& path, const std::string& key);
std::string Index(const std::string& path, std::size_t i);
// Refuses any key but `allowed` (and a "comment" text).
void CheckKeys(const Json& object, const std::string& path, std::initializer_list<const char*> allowed);
// A number from `min` to `max` at `key`, `fallback` when absent (refused when absent and required).
float Number(const Json& parent, const std::string& path, const char* key, float fallback, bool required, float min,
             float max, const char* what);
int Whole(const Json& parent, const std::string& path, const char* key, int fallback, int min, int max);
bool Flag(const Json& parent, const std::string& path, const char* key, bool fallback, bool required);
// Three numbers (positive ones when `positive`) within the coordinate limit.
Vector3 Vec(const Json& v, const std::string& path, bool positive);
Vector3 Vec(const Json& parent, const std::string& path, const char* key, const Vector3& fallback, bool required,
            bool positive);
// Refuses a list longer than the level file's cap.
void CheckCount(const Json& array, const std::string& path);
// The "settings" of a placed piece, checked against its components' fields.
void ReadSettings(const Json& piece, const std::string& path, PlacedPrefab& out);

}  // namespace content::level_reader
