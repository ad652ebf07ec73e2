#pragma once
// Collects the log lines written while it lives (of every level), then puts the previous sink back.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace support {

class LogCapture {
public:
    LogCapture() {
        old_ = engine::Log::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Some line contains `text`.
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Every line, each ending in a newline.
    std::string All() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink old_;
};

}  // namespace support
