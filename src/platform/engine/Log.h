#pragma once
// Plain log lines to stderr. Tests can capture them with a sink.
#include <functional>
#include <sstream>
#include <string>

namespace engine {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void Line(const std::string& text);
    template <class... A>
    static void Info(A&&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        Line(s.str());
    }
    // Replaces where lines go (nullptr restores stderr); returns the previous sink.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
