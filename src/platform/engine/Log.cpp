#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

static Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void Log::Line(const std::string& text) {
    if (auto& sink = CurrentSink()) {
        sink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace engine
