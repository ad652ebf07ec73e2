#include "platform/services/LocalAnalytics.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

nlohmann::ordered_json Json(const AnalyticsValue& v) {
    struct ToJson {
        nlohmann::ordered_json operator()(int x) const { return x; }
        nlohmann::ordered_json operator()(float x) const {
            if (!std::isfinite(x)) return nullptr;
            // Through the float's shortest text, so 0.1f is written 0.1, not 0.10000000149011612.
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, x);
            return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
        }
        nlohmann::ordered_json operator()(const std::string& x) const { return x; }
        nlohmann::ordered_json operator()(bool x) const { return x; }
    };
    return std::visit(ToJson{}, v.value());
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string path) : path_(std::move(path)) {}

LocalAnalytics::~LocalAnalytics() { Flush(); }

std::string LocalAnalytics::path() const {
    return path_.empty() ? Paths::persistentDataPath() + "/" + kFileName : path_;
}

std::string LocalAnalytics::Line(const std::string& time, const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json j;
    if (!time.empty()) j["time"] = time;
    j["event"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) p[key] = Json(value);
    j["params"] = std::move(p);
    // Text that is not UTF-8 is replaced, not thrown about.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    lines_.push_back(Line(JsonLinesFile::UtcTimestamp(), name, params));
    if (lines_.size() >= kFlushAt) Flush();
}

void LocalAnalytics::Flush() {
    if (lines_.empty()) return;
    std::string error;
    std::size_t written = JsonLinesFile::Append(path(), lines_, &error);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(written));
    if (lines_.empty()) return;
    Log::Warn("Analytics: ", error, "; ", lines_.size(), " events kept for the next flush");
    if (lines_.size() > kKeepAtMost) {
        std::size_t drop = lines_.size() - kKeepAtMost;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        Log::Warn("Analytics: ", drop, " oldest events dropped, the buffer is full");
    }
}

}  // namespace engine
