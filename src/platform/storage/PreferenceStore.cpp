#include "platform/storage/PreferenceStore.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonInput.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool keepFile = false;  // an unreadable file that could not be moved aside is never overwritten
    std::string path;
    std::map<std::string, Value> values;
    bool written = false;  // the file holds `values` (the last write succeeded, nothing changed since)
    // Kept from write to write: the file's directory and text.
    std::string directory, text;
};

Store& State() {
    static Store store;
    return store;
}

// File layout: {"ints": {key: n}, "floats": {key: x}, "strings": {key: "text"}}; a key is in one of them.
// A value for a message: containers are described, not printed (a hostile one may be huge).
std::string Describe(const nlohmann::json& v) {
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    if (v.is_object()) return "an object of " + std::to_string(v.size()) + " keys";
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    nlohmann::json j;
    try {
        j = ParseJsonInput(text);
    } catch (const JsonInputError& e) {
        error = e.kind == JsonInputError::Kind::Syntax ? "not valid JSON" : e.what();
        return false;
    }
    if (!j.is_object()) {
        error = "expected a JSON object at the top";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& section = it.key();
        if (section != "ints" && section != "floats" && section != "strings") {
            error = "unknown section \"" + section + "\"";
            return false;
        }
        if (!it->is_object()) {
            error = "section \"" + section + "\" is not an object";
            return false;
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            const auto& v = e.value();
            if (section == "ints" && JsonInt32(v)) {
                out[e.key()] = *JsonInt32(v);
            } else if (section == "floats" && JsonFloat(v)) {
                out[e.key()] = *JsonFloat(v);
            } else if (section == "strings" && v.is_string()) {
                out[e.key()] = v.get<std::string>();
            } else {
                std::string key = e.key().size() > 40 ? e.key().substr(0, 37) + "..." : e.key();
                error = "\"" + section + "\".\"" + key + "\" holds " + Describe(v) + ", which does not fit the section";
                return false;
            }
        }
    }
    return true;
}

Store& Loaded() {
    Store& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.keepFile = false;
    s.written = false;
    s.values.clear();
    s.path = PreferenceStore::FilePath();
    Files::DirectoryOf(s.path, s.directory);
    Files::RemoveStaleTemporary(s.path);
    if (!Files::Exists(s.path)) return s;
    std::string readError, parseError;
    bool refused = false;
    try {
        if (auto size = Files::Size(s.path); size && *size > PreferenceStore::kMaxFileBytes) {
            parseError = "it has " + std::to_string(*size) + " bytes, preferences have at most " +
                         std::to_string(PreferenceStore::kMaxFileBytes);
            refused = true;
        } else if (auto text = Files::ReadAllText(s.path, &readError)) {
            if (Parse(*text, s.values, parseError)) return s;
            refused = true;
        }
    } catch (const std::bad_alloc&) {
        readError = "out of memory while reading them";
    }
    s.values.clear();
    if (!refused) {
        // Not the content's fault (permissions, an I/O error, no memory): the file stays untouched.
        s.keepFile = true;
        Log::Warn("Preferences ", s.path, " cannot be read (", readError,
                  "); starting from defaults and leaving the file untouched");
        return s;
    }
    const std::string& why = parseError;
    auto aside = Files::MoveAside(s.path);
    s.keepFile = !aside;
    Log::Warn("Preferences ", s.path, " are unreadable (", why, "); ",
              aside ? "kept as " + *aside : std::string("could not move them aside"), "; starting from defaults");
    return s;
}

// The file's text written by hand into `out`, byte for byte as the library's dump(2) writes it;
// false (and `out` unfinished) for a store the hand cannot write as the library does (a float, a
// key or text beyond printable ASCII).
bool WritePlain(const std::map<std::string, Value>& values, std::string& out) {
    out.clear();
    out += "{\n";
    // The library's object keeps its keys sorted: floats, ints, strings.
    const char* sections[] = {"floats", "ints", "strings"};
    for (int section = 0; section < 3; ++section) {
        out += "  \"";
        out += sections[section];
        out += "\": {";
        bool first = true;
        for (const auto& [key, v] : values) {
            if (static_cast<int>(v.index()) != (section == 0 ? 1 : section == 1 ? 0 : 2)) continue;
            if (section == 0 || !JsonText::PrintableAscii(key)) return false;
            out += first ? "\n    " : ",\n    ";
            first = false;
            JsonText::AppendString(out, key);
            out += ": ";
            if (auto* i = std::get_if<int>(&v)) {
                JsonText::AppendInt(out, *i);
            } else {
                const std::string& text = std::get<std::string>(v);
                if (!JsonText::PrintableAscii(text)) return false;
                JsonText::AppendString(out, text);
            }
        }
        out += first ? "}" : "\n  }";
        out += section < 2 ? ",\n" : "\n";
    }
    out += "}\n";
    return true;
}

bool Write(Store& s) {
    if (s.keepFile) {
        Log::Error("Not writing preferences: ", s.path, " could not be read and is left untouched");
        return false;
    }
    s.written = false;
    if (!WritePlain(s.values, s.text)) {
        nlohmann::json j = {{"ints", nlohmann::json::object()},
                            {"floats", nlohmann::json::object()},
                            {"strings", nlohmann::json::object()}};
        for (const auto& [key, v] : s.values) {
            if (auto* i = std::get_if<int>(&v)) j["ints"][key] = *i;
            else if (auto* f = std::get_if<float>(&v)) j["floats"][key] = std::isfinite(*f) ? nlohmann::json(*f) : nlohmann::json(0.0);
            else j["strings"][key] = std::get<std::string>(v);
        }
        // Invalid UTF-8 in a text must not make the file unwritable.
        s.text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    if (!s.directory.empty()) Paths::EnsureDirectory(s.directory);
    s.written = Files::WriteAtomic(s.path, s.text);
    return s.written;
}

template <class T>
const T* Find(const std::string& key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Set(const std::string& key, Value v) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // The file already holds this value: nothing to write (the common case of a flag set again).
    if (it != s.values.end() && it->second == v && s.written && Files::Exists(s.path)) return true;
    if (it != s.values.end())
        it->second = std::move(v);
    else
        s.values.emplace(key, std::move(v));
    return Write(s);
}

}  // namespace

int PreferenceStore::GetInt(const std::string& key, int fallback) {
    const int* v = Find<int>(key);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) {
    const float* v = Find<float>(key);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : fallback;
}

bool PreferenceStore::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

bool PreferenceStore::SetInt(const std::string& key, int value) { return Set(key, value); }
bool PreferenceStore::SetFloat(const std::string& key, float value) { return Set(key, value); }
bool PreferenceStore::SetString(const std::string& key, const std::string& value) { return Set(key, value); }

bool PreferenceStore::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (!s.values.erase(key)) return true;
    return Write(s);
}

bool PreferenceStore::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    return Write(s);
}

bool PreferenceStore::Save() { return Write(Loaded()); }

void PreferenceStore::Reload() {
    State().loaded = false;
    State().values.clear();
}

std::string PreferenceStore::FilePath() { return Paths::persistentDataPath() + "/" + kFileName; }

}  // namespace engine
