#include "save/Data.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "save/GameDataJson.h"
#include "save/LoaderData.h"

namespace game {

std::string Data::FilePath() { return engine::Paths::dataPath() + "/" + kFileName; }

Data::DataStruct Data::FirstRunData() {
    DataStruct d;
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
    if (auto text = engine::Files::ReadAllText(path, &problem)) {
        try {
            DataStruct parsed;
            static_cast<GameData&>(parsed) =
                GameDataJson::FromJson(nlohmann::json::parse(*text), GameDataJson::Mode::Lenient);
            return parsed;
        } catch (const nlohmann::json::exception& e) {
            problem = e.what();
        } catch (const GameDataJsonError& e) {
            problem = e.what();
        }
    }
    engine::Log::Warn("Ошибка с данными!");
    engine::Log::Warn(path, ": ", problem);
    return _data;
}

}  // namespace game
