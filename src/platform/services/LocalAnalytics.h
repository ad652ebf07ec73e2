#pragma once
// The local analytics service: one JSON object per event, a line each, appended to analytics.jsonl in
// the persistent data directory:
//   {"time":"2026-12-23T00:37:32.123Z","event":"level_start","params":{"level_number":1,"level_loop":1,"level_count":3}}
// Events are buffered until Flush or until kFlushAt of them wait. A failed write is logged and its
// events are kept for the next flush (at most kKeepAtMost; the oldest go first, with a log line).
// The buffered lines keep their text's room from flush to flush, and a line of whole numbers, true
// and false and ASCII text is written by hand into it, so reporting an event in play allocates
// nothing; a float or other text goes through the JSON library (the same bytes either way).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/services/JsonLinesFile.h"

namespace engine {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kFlushAt = 32;
    static constexpr std::size_t kKeepAtMost = 1000;

    // An empty path means <persistent data path>/analytics.jsonl, looked up at each write, so a data
    // directory set after start-up is honoured.
    explicit LocalAnalytics(std::string path = {});
    ~LocalAnalytics() override;  // flushes

    void ReportEvent(const std::string& name, const AnalyticsParams& params = {}) override;
    void Flush() override;

    std::string path() const;
    std::size_t buffered() const { return count_; }
    // The line an event becomes (without its time stamp when `time` is empty), made by the JSON library.
    static std::string Line(const std::string& time, const std::string& name, const AnalyticsParams& params);
    // The same line written into `out`, replacing its text.
    static void WriteLine(std::string& out, std::string_view time, const std::string& name, const AnalyticsParams& params);

private:
    const std::string& WritePath();
    void DropOldest(std::size_t count);

    std::string path_;
    std::string writePath_;
    std::vector<std::string> lines_;  // the first count_ wait to be written; the rest keep their room
    std::size_t count_ = 0;
    JsonLinesFile file_;
};

}  // namespace engine
