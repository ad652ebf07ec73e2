#pragma once
// The browser for tests: records the addresses it was asked to open.
#include <string>
#include <vector>

#include "platform/services/BrowserService.h"

namespace engine {

class ScriptedBrowser : public BrowserService {
public:
    void OpenURL(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
