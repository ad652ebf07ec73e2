/*
 * Builds the tutorial and level events in one shared parameter set and hands them to the analytics
 * service. Tutorial goes through SendEventsBuffer, which can also write the event to the debug
 * log; the level events report directly and then flush. Each event clears the shared set before
 * filling it, so nothing carries over from the event before.
 */
#include "flow/EventsSender.h"

#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "save/LoaderData.h"

namespace game {

namespace {

// Made with the program, refilled for each event: room for the most parameters an event has.
engine::AnalyticsParams MakeKeptParams() {
    engine::AnalyticsParams params;
    // Four is what the level finish needs: three level parameters plus the result.
    params.Reserve(4);
    return params;
}
engine::AnalyticsParams keptParams = MakeKeptParams();

std::string MakeKeptText() {
    std::string text;
    text.reserve(128);
    return text;
}
std::string keptText = MakeKeptText();

}  // namespace

void EventsSender::Tutorial(const std::string& stepName) {
    keptParams.Clear();
    keptParams.Set("ad_type", stepName);
    SendEventsBuffer("tutorial", keptParams);
}

void EventsSender::SendEventsBuffer(const std::string& name, const engine::AnalyticsParams& params) {
    engine::Services::Analytics().ReportEvent(name, params);
    // The event is already reported here; only the log text is skipped when debug logging is off.
    if (!engine::Log::Wanted(engine::Log::Level::Debug)) return;
    keptText = name;
    keptText += '\n';
    for (const auto& [key, value] : params) {
        keptText += key;
        keptText += ": ";
        keptText += value.ToString();  // within the string's own room for the game's values
        keptText += '\n';
    }
    engine::Log::Write(engine::Log::Level::Debug, keptText);
}

void EventsSender::LevelParameters(engine::AnalyticsParams& params) {
    const int buildIndex = engine::Engine::Exists() ? engine::Engine::Current().activeScene().buildIndex : -1;
    LoaderData* store = LoaderData::Instance.get();
    const int level = store ? store->Level() : 1;
    const int starts = store ? store->StartCount() : 0;
    params.Clear();
    params.Set("level_number", buildIndex);
    // Integer division steps the loop every 40 levels: level 39 gives 1, level 40 gives 2, level
    // 80 gives 3.
    params.Set("level_loop", level / General::LEVELS + 1);
    params.Set("level_count", starts);
}

void EventsSender::LevelStart() {
    LevelParameters(keptParams);
    engine::Services::Analytics().ReportEvent("level_start", keptParams);
    engine::Services::Analytics().Flush();
}

void EventsSender::LevelFinish(bool win) {
    LevelParameters(keptParams);
    // Must follow LevelParameters, which clears the set.
    keptParams.Set("result", win ? "win" : "lose");
    engine::Services::Analytics().ReportEvent("level_finish", keptParams);
    engine::Services::Analytics().Flush();
}

}  // namespace game
