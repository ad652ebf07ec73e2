#pragma once
// Analytics for tests: records every event and flush in order.
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace engine {

class ScriptedAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        int flushesBefore = 0;  // flushes that came before this event
    };

    void ReportEvent(const std::string& name, const AnalyticsParams& params = {}) override {
        events_.push_back({name, params, flushes_});
        calls_.push_back("ReportEvent " + name);
    }
    void Flush() override {
        ++flushes_;
        calls_.push_back("Flush");
    }

    const std::vector<Event>& events() const { return events_; }
    // "ReportEvent level_start", "Flush", ... in call order.
    const std::vector<std::string>& calls() const { return calls_; }
    int flushes() const { return flushes_; }

private:
    std::vector<Event> events_;
    std::vector<std::string> calls_;
    int flushes_ = 0;
};

}  // namespace engine
