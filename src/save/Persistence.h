#pragma once
// Typed access to the preference store: three on/off toggles, date-times stored as invariant text,
// and values stored as plain JSON text.
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/storage/JsonInput.h"
#include "platform/storage/JsonText.h"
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
        if (std::optional<T> plain = ReadPlain<T>(text)) return *plain;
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

    // What SaveEncrypted writes for a whole number or a printable ASCII text, read as the JSON
    // parser would without it (it allocates); nothing for any other text, or type.
    template <class T>
    static std::optional<T> ReadPlain(const std::string& text) {
        if constexpr (std::is_same_v<T, int>) {
            // -?(0|[1-9][0-9]*), the whole text.
            const std::size_t digits = text[0] == '-' ? 1 : 0;
            if (text.size() == digits || (text[digits] == '0' && text.size() > digits + 1)) return std::nullopt;
            int v = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return v;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
            for (std::size_t i = 1; i + 1 < text.size(); ++i)
                if (text[i] < 0x20 || text[i] > 0x7e || text[i] == '"' || text[i] == '\\') return std::nullopt;
            return text.substr(1, text.size() - 2);
        } else {
            return std::nullopt;
        }
    }

    // Stores `Data` as JSON text (no cipher: 1 is stored as 1, a text as a quoted string).
    template <class T>
    static void SaveEncrypted(const std::string& Key, const T& Data) {
        std::string text = WritePlain(Data);
        if (text.empty()) text = nlohmann::json(Data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!text.empty()) engine::PreferenceStore::SetString(Key, text);
    }

    // A whole number, or a printable ASCII text, written by hand as
    // the JSON library writes it (the library allocates); empty for anything else.
    template <class T>
    static std::string WritePlain(const T& data) {
        std::string text;
        if constexpr (std::is_same_v<T, int>) {
            engine::JsonText::AppendInt(text, data);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!engine::JsonText::PrintableAscii(data)) return {};
            text.reserve(data.size() + 2);
            engine::JsonText::AppendString(text, data);
        }
        return text;
    }
};

}  // namespace game
