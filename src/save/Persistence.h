#pragma once
// Typed access to the preference store: three on/off toggles, date-times stored as invariant text,
// and values stored as plain JSON text.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/JsonInput.h"
#include "platform/storage/PreferenceStore.h"
#include "save/DateTime.h"

namespace game {

class Persistence {
public:
    static constexpr const char* DTFormat = "MM/dd/yyyy HH:mm";
    static constexpr const char* DTFormatSec = "MM/dd/yyyy HH:mm:ss";

    static int Vibration();  // "VibrOnOff", default 0
    static void SetVibration(int v);
    static int Sounds();  // "SFXOnOff", default 1
    static void SetSounds(int v);
    static int BGMusic();  // "BGMusicOnOff", default 1
    static void SetBGMusic(int v);

    static void SaveTimeToPersist(const std::string& Key, const DateTime& DT, bool bSaveSeconds);
    // The zero date-time for a missing or empty text; also, with the line "Error parsing Time!",
    // for a text that is not exactly in the chosen format.
    static DateTime GetTimeFromPersistByKey(const std::string& Key, bool bSaveSeconds);
    static DateTime GetTimeFromPersist(const std::string& DateTimeString, bool bSaveSeconds);

    // A value stored as JSON text; `defaultValue` when the key is missing or empty. A text that is
    // not JSON of type T is logged and also gives `defaultValue`: a damaged preference never stops play.
    template <class T>
    static T GetEncrypted(const std::string& Key, const T& defaultValue) {
        const std::string text = engine::PreferenceStore::GetString(Key);
        if (text.empty()) return defaultValue;
        std::string why;
        try {
            return engine::ParseJsonInput(text).get<T>();
        } catch (const engine::JsonInputError& e) {
            why = e.what();
        } catch (const nlohmann::json::exception& e) {
            why = e.what();
        }
        engine::Log::Warn("Preference ", Key, " holds ", text.size() > 80 ? text.substr(0, 77) + "..." : text,
                          ", not a value of the wanted type (", why, "); using the default");
        return defaultValue;
    }

    // Stores `Data` as JSON text (no cipher: 1 is stored as 1, a text as a quoted string).
    template <class T>
    static void SaveEncrypted(const std::string& Key, const T& Data) {
        const std::string text = nlohmann::json(Data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!text.empty()) engine::PreferenceStore::SetString(Key, text);
    }
};

}  // namespace game
