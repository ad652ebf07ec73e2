#pragma once
// GameData as one JSON object keyed by its field names (records as nested objects, null arrays as
// null): the legacy data.json layout and what the support tool prints and reads.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "save/GameData.h"

namespace game {

// JSON that does not describe a GameData; the message names the JSON path.
class GameDataJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameDataJson {
public:
    enum class Mode {
        Lenient,  // legacy import: missing keys leave zero, false or null; unknown keys are ignored
        Strict,   // support tool: every field present, no unknown keys
    };

    static nlohmann::ordered_json ToJson(const GameData& data);
    static GameData FromJson(const nlohmann::json& json, Mode mode);  // throws GameDataJsonError
};

}  // namespace game
