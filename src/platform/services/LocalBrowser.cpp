/*
 * Checks that an address is a web address, then tries to open it, and falls back to a debug log
 * line. OpenURL relies on two replaceable functions, one telling whether there is a display and
 * one doing the opening; the default constructor fills them with the SDL versions.
 */
#include "platform/services/LocalBrowser.h"

#include <SDL.h>

#include <cctype>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

namespace {

bool SdlOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warn("Open URL failed: ", SDL_GetError());
    return false;
}

bool SdlHasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string d = driver;
    return d != "offscreen" && d != "dummy";
}

// For log lines: an address as text, control bytes shown as '?'.
std::string Printable(const std::string& s) {
    // Cut to 200 bytes, so a huge refused address cannot flood the log.
    std::string out = s.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// Only s is lowered, so the prefix must be given in lower case. A text shorter than the prefix
// does not match.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

LocalBrowser::LocalBrowser() : LocalBrowser(SdlOpen, SdlHasDisplay) {}

LocalBrowser::LocalBrowser(Opener opener, DisplayCheck hasDisplay)
    : opener_(std::move(opener)), hasDisplay_(std::move(hasDisplay)) {}

bool LocalBrowser::IsWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    std::size_t hostAt;
    if (StartsWithNoCase(url, "https://"))
        hostAt = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostAt = 7;
    else
        return false;
    if (hostAt >= url.size() || url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#') return false;
    for (char c : url) {
        // Without the cast, bytes from 0x80 up could be negative and be refused as blanks; as
        // unsigned they pass.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

void LocalBrowser::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warn("Open URL refused, not a web address: ", Printable(url));
        return;
    }
    // An empty function would throw when called, so each is tested first. An opener that returns
    // false also ends in the log line.
    if (hasDisplay_ && hasDisplay_() && opener_ && opener_(url)) return;
    Log::Debug("Open URL: ", url);
}

}  // namespace engine
