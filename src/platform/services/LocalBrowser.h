#pragma once
// The local browser service: hands an http(s) address to SDL_OpenURL when a display exists (SDL passes
// it to the desktop's opener as one argument, never through a shell) and otherwise logs it. Anything
// that is not a plain web address is refused with a log line.
#include <functional>
#include <string>

#include "platform/services/BrowserService.h"

namespace engine {

class LocalBrowser : public BrowserService {
public:
    using Opener = std::function<bool(const std::string& url)>;  // true when it opened
    using DisplayCheck = std::function<bool()>;

    // Defaults: SDL_OpenURL, and "SDL video is up with a real driver (not offscreen or dummy)".
    LocalBrowser();
    LocalBrowser(Opener opener, DisplayCheck hasDisplay);

    void OpenURL(const std::string& url) override;

    // http:// or https:// with a host, no blanks or control characters, at most 2048 bytes.
    static bool IsWebAddress(const std::string& url);

private:
    Opener opener_;
    DisplayCheck hasDisplay_;
};

}  // namespace engine
