// Opening web addresses: only plain http(s) addresses, passed on whole, logged when there is no display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/ScriptedBrowser.h"

using namespace engine;

namespace {

// Runs LocalBrowser with an opener and a display check supplied as lambdas, so no real browser
// starts, and captures log lines through a replaced sink. Each fixture test builds a browser with
// Make, calls OpenURL and compares two vectors: an address handed on appears in opened, one logged
// or refused appears in log. The sink is shared by the whole process, so the previous one has to
// go back before the capturing vector is destroyed. The remaining tests cover the address check by
// itself, a default-built LocalBrowser and the scripted browser.
class LocalBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Log::SetSink(previousSink); }
    // The lambdas hold this, so the browser must not outlive the fixture. The display flag is
    // captured by value because the parameter is gone once Make returns.
    LocalBrowser Make(bool display) {
        return LocalBrowser(
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            },
            [display] { return display; });
    }

    std::vector<std::string> opened, log;
    Log::Sink previousSink;
};

TEST_F(LocalBrowserTest, WithADisplayTheWholeAddressGoesToTheOpenerAsOneArgument) {
    // Characters a shell would act on arrive untouched: nothing here goes through a shell.
    const std::string url = "https://example.com/legal?a=1&b=$(id)`x`;y|z#privacy";
    Make(true).OpenURL(url);
    EXPECT_EQ(opened, std::vector<std::string>{url});
    EXPECT_TRUE(log.empty());
}

TEST_F(LocalBrowserTest, WithoutADisplayTheAddressIsLogged) {
    Make(false).OpenURL("https://example.com/legal#privacy");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log, std::vector<std::string>{"Open URL: https://example.com/legal#privacy"});
}

TEST_F(LocalBrowserTest, AnythingButAWebAddressIsRefused) {
    Make(true).OpenURL("file:///etc/passwd");
    // The newline must come out as '?' in the log, so that a refused address still takes up one
    // log line.
    Make(true).OpenURL("--help\nhttps://x");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"Open URL refused, not a web address: file:///etc/passwd",
                                             "Open URL refused, not a web address: --help?https://x"}));
}

TEST(WebAddressTest, AcceptsOnlyPlainHttpAddresses) {
    struct Case {
        std::string url;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{
             {"https://example.com", true},
             {"HTTP://EXAMPLE.COM/terms", true},
             {"https://example.com/legal#privacy", true},
             {"", false},
             {"https://", false},
             {"https:///path", false},
             {"-https://example.com", false},
             {"javascript:alert(1)", false},
             {"mailto:a@b.c", false},
             {"https://exa mple.com", false},
             {"https://example.com/\t", false},
             {"https://example.com/" + std::string(3000, 'a'), false},
         })
        EXPECT_EQ(LocalBrowser::IsWebAddress(c.url), c.ok) << c.url;
}

TEST(LocalBrowserDefaultTest, HeadlessItLogsInsteadOfOpening) {
    std::vector<std::string> log;
    auto previous = Log::SetSink([&](const std::string& line) { log.push_back(line); });
    LocalBrowser().OpenURL("https://example.com/");  // SDL video was never started here
    Log::SetSink(previous);
    EXPECT_EQ(log, std::vector<std::string>{"Open URL: https://example.com/"});
}

TEST(ScriptedBrowserTest, RecordsAddresses) {
    ScriptedBrowser b;
    b.OpenURL("https://example.com/a");
    EXPECT_EQ(b.opened(), std::vector<std::string>{"https://example.com/a"});
}

}  // namespace
