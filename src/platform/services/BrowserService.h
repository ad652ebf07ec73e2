#pragma once
// Opens a web address in the system browser.
#include <string>

namespace engine {

class BrowserService {
public:
    virtual ~BrowserService() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

}  // namespace engine
