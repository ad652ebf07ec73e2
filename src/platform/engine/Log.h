#pragma once
// Plain log lines to stderr, at four levels. Developer texts go to Debug; a player sees info and up
// by default (what is played, where data goes), warnings (something is missing or wrong but play
// goes on) and errors (something the player asked for failed). A test's sink gets every line.
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace engine {

class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(const std::string&)>;

    static void Write(Level level, const std::string& text);
    static void Line(const std::string& text) { Write(Level::Info, text); }
    template <class... A>
    static void Debug(A&&... parts) {
        Format(Level::Debug, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Info(A&&... parts) {
        Format(Level::Info, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Warn(A&&... parts) {
        Format(Level::Warning, std::forward<A>(parts)...);
    }
    template <class... A>
    static void Error(A&&... parts) {
        Format(Level::Error, std::forward<A>(parts)...);
    }

    // The lowest level written to stderr (Info unless set).
    static void SetLevel(Level level);
    static Level level();
    // "debug", "info", "warning" (or "warn"), "error"; nothing for any other text.
    static std::optional<Level> ParseLevel(const std::string& name);
    // A line at `level` goes somewhere: stderr takes it, or a sink is set.
    static bool Wanted(Level level);

    // Replaces where lines go (nullptr restores stderr); returns the previous sink. A sink receives
    // the lines of every level, whatever the stderr level is.
    static Sink SetSink(Sink sink);

private:
    template <class... A>
    static void Format(Level level, A&&... parts) {
        if (!Wanted(level)) return;
        std::ostringstream s;
        (s << ... << parts);
        Write(level, s.str());
    }
};

}  // namespace engine
