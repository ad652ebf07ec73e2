/*
 * Sends a line to the sink if one is set, and otherwise to stderr when its level reaches the
 * threshold.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

namespace {

Log::Sink& CurrentSink() {
    // A function-local static is built on first use, so logging also works during another file's
    // static initialisation.
    static Log::Sink sink;
    return sink;
}

Log::Level& Threshold() {
    static Log::Level level = Log::Level::Info;
    return level;
}

}  // namespace

void Log::Write(Level level, const std::string& text) {
    if (auto& sink = CurrentSink()) {
        sink(text);
        return;
    }
    if (level < Threshold()) return;
    std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::SetLevel(Level level) { Threshold() = level; }

Log::Level Log::level() { return Threshold(); }

std::optional<Log::Level> Log::ParseLevel(const std::string& name) {
    if (name == "debug") return Level::Debug;
    if (name == "info") return Level::Info;
    if (name == "warning" || name == "warn") return Level::Warning;
    if (name == "error") return Level::Error;
    return std::nullopt;
}

// Mirrors the choice made in Write so that Format can skip building unwanted text; the two must
// change together.
bool Log::Wanted(Level level) { return CurrentSink() || level >= Threshold(); }

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace engine
