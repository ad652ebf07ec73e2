#include "flow/EventsSender.h"

#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "save/LoaderData.h"

namespace game {

void EventsSender::Tutorial(const std::string& stepName) {
    SendEventsBuffer("tutorial", engine::AnalyticsParams{{"ad_type", stepName}});
}

void EventsSender::SendEventsBuffer(const std::string& name, const engine::AnalyticsParams& params) {
    engine::Services::Analytics().ReportEvent(name, params);
    std::string text = name + "\n";
    for (const auto& [key, value] : params) text += key + ": " + value.ToString() + "\n";
    engine::Log::Debug(text);
}

engine::AnalyticsParams EventsSender::LevelParameters() {
    const int buildIndex = engine::Engine::Exists() ? engine::Engine::Current().activeScene().buildIndex : -1;
    LoaderData* store = LoaderData::Instance.get();
    const int level = store ? store->Level() : 1;
    const int starts = store ? store->StartCount() : 0;
    engine::AnalyticsParams params;
    params.Set("level_number", buildIndex);
    params.Set("level_loop", level / General::LEVELS + 1);
    params.Set("level_count", starts);
    return params;
}

void EventsSender::LevelStart() {
    engine::Services::Analytics().ReportEvent("level_start", LevelParameters());
    engine::Services::Analytics().Flush();
}

void EventsSender::LevelFinish(bool win) {
    engine::AnalyticsParams params = LevelParameters();
    params.Set("result", win ? "win" : "lose");
    engine::Services::Analytics().ReportEvent("level_finish", params);
    engine::Services::Analytics().Flush();
}

}  // namespace game
