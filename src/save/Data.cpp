/*
 * Fetches the player record of an older build from a JSON file and falls back to the configured
 * _data when that file is absent, too large, unreadable or malformed. GetOldData checks existence
 * and size, then reads, then parses leniently; the step that fails leaves a problem text for the
 * log.
 */
#include "save/Data.h"

#include <new>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonInput.h"
#include "platform/storage/Paths.h"
#include "save/GameDataJson.h"
#include "save/LoaderData.h"

namespace game {

std::string Data::FilePath() { return engine::Paths::dataPath() + "/" + kFileName; }

Data::DataStruct Data::FirstRunData() {
    DataStruct d;
    // Assigns the GameData base part, which is the whole record since DataStruct adds no fields.
    static_cast<GameData&>(d) = LoaderData::FirstRunRecord();
    return d;
}

Data::DataStruct Data::GetOldData() {
    const std::string path = FilePath();
    if (!engine::Files::Exists(path)) {
        engine::Log::Debug("Данные не найдены!");
        return _data;
    }
    std::string problem;
    std::optional<std::string> text;
    bool refused = false;
    try {
        // A size that cannot be determined does not refuse the file; the read is tried anyway.
        if (auto size = engine::Files::Size(path); size && *size > kMaxFileBytes) {
            problem = "it has " + std::to_string(*size) + " bytes, legacy data has at most " + std::to_string(kMaxFileBytes);
            refused = true;
        } else {
            text = engine::Files::ReadAllText(path, &problem);
        }
    } catch (const std::bad_alloc&) {
        problem = "out of memory while reading it";
    }
    if (text) {
        // Set before parsing, so both handlers below leave the file marked for moving aside; a
        // successful parse returns first and the file stays in place.
        refused = true;
        try {
            DataStruct parsed;
            static_cast<GameData&>(parsed) =
                GameDataJson::FromJson(engine::ParseJsonInput(*text), GameDataJson::Mode::Lenient);
            return parsed;
        } catch (const engine::JsonInputError& e) {
            problem = e.what();
        } catch (const GameDataJsonError& e) {
            problem = e.what();
        }
    }
    engine::Log::Warn("Ошибка с данными!");
    engine::Log::Warn(path, ": ", problem);
    // A refused file is kept under another name, so it is not read (and refused) at every start;
    // a file that could not be read at all stays where it is.
    if (refused) {
        if (auto aside = engine::Files::MoveAside(path)) engine::Log::Warn(path, ": kept as ", *aside);
    }
    return _data;
}

}  // namespace game
