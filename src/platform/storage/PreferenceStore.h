#pragma once
// The persistent key-value store of small settings (integers, floats, texts): one JSON file in the
// persistent data directory, loaded at first use and replaced atomically on every change.
// An unreadable file is moved aside and logged; the store then starts from defaults.
#include <cstddef>
#include <string>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.json";
    // A file of a few small settings; a larger one is refused (moved aside) without being read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Getters return `fallback` when the key is missing or holds another kind of value.
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);

    // Setters and DeleteKey write the file before they return; false (and a log line) when that
    // failed. The value is kept in memory either way and goes to disk with the next change.
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    static bool Save();

    // Forgets what is in memory; the next call loads from the current persistent data directory.
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
