#pragma once
// The analytics service the game calls: report a named event with parameters, flush the buffer.
#include <string>

#include "platform/services/AnalyticsParams.h"

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
    virtual void Flush() = 0;
};

}  // namespace engine
