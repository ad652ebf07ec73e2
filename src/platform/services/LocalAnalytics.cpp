/*
 * Turns reported events into lines of JSON text and appends them to a file in blocks. ReportEvent
 * stamps the time, has WriteLine build the text in the next free slot of lines_, and flushes once
 * kFlushAt lines wait. Flush hands the waiting slots to the file writer and drops as many as it
 * reports written, so a partial write keeps just the unwritten tail. WriteLine builds simple lines
 * by hand and leaves the others to Line, so a change to the format has to be made in both.
 */
#include "platform/services/LocalAnalytics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

nlohmann::ordered_json Json(const AnalyticsValue& v) {
    struct ToJson {
        nlohmann::ordered_json operator()(int x) const { return x; }
        nlohmann::ordered_json operator()(float x) const {
            // JSON has no number for NaN or infinity, so these become null.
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

// Decides whether AppendValue can write the value. Ints and bools pass, text passes when it is
// ASCII, and a float never does.
bool Plain(const AnalyticsValue& v) {
    if (std::holds_alternative<float>(v.value())) return false;
    if (auto* text = std::get_if<std::string>(&v.value())) return JsonText::Ascii(*text);
    return true;
}

// There is no branch for a float: it would leave nothing after the colon and break the line, so
// Plain must have passed the value first.
void AppendValue(std::string& out, const AnalyticsValue& v) {
    if (auto* text = std::get_if<std::string>(&v.value())) {
        JsonText::AppendString(out, *text);
    } else if (auto* b = std::get_if<bool>(&v.value())) {
        out += *b ? "true" : "false";
    } else if (auto* i = std::get_if<int>(&v.value())) {
        JsonText::AppendInt(out, *i);
    }
}

// Room each buffered line starts with: a level event's line is about 110 bytes.
constexpr std::size_t kLineRoom = 192;

}  // namespace

// All kFlushAt slots exist from the start, each with its room. The block gets 32 * (192 + 1) =
// 6176 bytes, the extra one per line being its line break.
LocalAnalytics::LocalAnalytics(std::string path) : path_(std::move(path)) {
    lines_.resize(kFlushAt);
    for (std::string& line : lines_) line.reserve(kLineRoom);
    file_.Reserve(kFlushAt, kFlushAt * (kLineRoom + 1));
    writePath_.reserve(256);
}

LocalAnalytics::~LocalAnalytics() { Flush(); }

std::string LocalAnalytics::path() const {
    return path_.empty() ? Paths::persistentDataPath() + "/" + kFileName : path_;
}

std::string LocalAnalytics::Line(const std::string& time, const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json j;
    if (!time.empty()) j["time"] = time;
    j["event"] = name;
    // Starting as an object makes an event without parameters end in {} and not null, as the
    // hand-written line does.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) p[key] = Json(value);
    j["params"] = std::move(p);
    // Text that is not UTF-8 is replaced, not thrown about.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::WriteLine(std::string& out, std::string_view time, const std::string& name,
                               const AnalyticsParams& params) {
    // One part that is not plain sends the whole line through the library.
    bool plain = JsonText::Ascii(time) && JsonText::Ascii(name);
    for (const auto& [key, value] : params) plain = plain && JsonText::Ascii(key) && Plain(value);
    if (!plain) {
        out = Line(std::string(time), name, params);
        return;
    }
    out.clear();
    out += '{';
    if (!time.empty()) {
        out += "\"time\":";
        JsonText::AppendString(out, time);
        out += ',';
    }
    out += "\"event\":";
    JsonText::AppendString(out, name);
    out += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) out += ',';
        first = false;
        JsonText::AppendString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += "}}";
}

void LocalAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    char time[JsonLinesFile::kTimestampRoom];
    const std::size_t length = JsonLinesFile::UtcTimestamp(time);
    // After a failed write count_ can stay at 32 with all 32 slots in use, so the next event needs
    // a 33rd.
    if (count_ == lines_.size()) lines_.emplace_back();  // only past a full buffer that failed to write
    WriteLine(lines_[count_++], std::string_view(time, length), name, params);
    // At or above the limit, not just equal to it: while writes fail, each new event tries the
    // whole buffer again.
    if (count_ >= kFlushAt) Flush();
}

// Gives the same text as path(), but builds the default in writePath_ to reuse its room. The next
// call may overwrite the text behind the returned reference.
const std::string& LocalAnalytics::WritePath() {
    if (!path_.empty()) return path_;
    writePath_ = Paths::persistentDataPath();
    writePath_ += '/';
    writePath_ += kFileName;
    return writePath_;
}

// The lines that stay move to the front; the dropped ones keep their room behind them.
void LocalAnalytics::DropOldest(std::size_t count) {
    // With A B C D waiting and two to drop, the slots become C D A B and count_ becomes 2; the
    // next event overwrites A. The count passed in must not exceed count_.
    std::rotate(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count),
                lines_.begin() + static_cast<std::ptrdiff_t>(count_));
    count_ -= count;
}

void LocalAnalytics::Flush() {
    if (count_ == 0) return;
    std::string error;
    // Counts on the written lines being the first ones, since that many are dropped from the
    // front.
    DropOldest(file_.Write(WritePath(), lines_.data(), count_, &error));
    if (count_ == 0) return;
    Log::Warn("Analytics: ", error, "; ", count_, " events kept for the next flush");
    if (count_ > kKeepAtMost) {
        // With 1003 events waiting, the 3 oldest go and 1000 stay.
        std::size_t drop = count_ - kKeepAtMost;
        DropOldest(drop);
        Log::Warn("Analytics: ", drop, " oldest events dropped, the buffer is full");
    }
}

}  // namespace engine
