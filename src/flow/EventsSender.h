#pragma once
// The analytics events of the game with their exact names and parameters: the tutorial steps (logged
// too) and the level start and finish that the UI controller reports, each followed by a flush.
// Parameters and log text are built in kept storage, made with the program: an event allocates nothing.
#include <string>

#include "platform/services/AnalyticsParams.h"

namespace game {

class EventsSender {
public:
    // "tutorial" with "ad_type" = the step ("01_tap", "02_push", "03_swipe"); not flushed.
    static void Tutorial(const std::string& stepName);

    // Fills `params` with "level_number" (build index of the active scene), "level_loop"
    // (Level / 40 + 1) and "level_count" (StartCount), in that order.
    static void LevelParameters(engine::AnalyticsParams& params);
    // "level_start" with the level parameters, then a flush.
    static void LevelStart();
    // "level_finish" with the level parameters and "result" last ("win" or "lose"), then a flush.
    static void LevelFinish(bool win);

private:
    // Reports one event and logs it: the name, a line break, then "key: value\n" per parameter.
    // Despite the name it does not flush the service's buffer.
    static void SendEventsBuffer(const std::string& name, const engine::AnalyticsParams& params);
};

}  // namespace game
