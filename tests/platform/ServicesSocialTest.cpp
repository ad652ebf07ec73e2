// Social SDK: initialise, activation report, and the visibility callback of the scripted SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/LocalSocial.h"
#include "platform/services/ScriptedSocial.h"

using namespace engine;

namespace {

// Drives the local and the scripted social SDK through activation, initialisation and visibility
// changes, comparing log lines for the first and recorded calls for the second. The local one
// calls the completion callback before Initialize returns, and an activation that comes earlier is
// only logged as ignored.
TEST(LocalSocialTest, InitialisesAtOnceAndLogsEachCall) {
    std::vector<std::string> log;
    auto previous = Log::SetSink([&](const std::string& line) { log.push_back(line); });
    LocalSocial social;
    social.ActivateApp();
    int completed = 0;
    social.Initialize([&] { ++completed; });
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completed, 1);
    social.ActivateApp();
    Log::SetSink(previous);
    EXPECT_EQ(log, (std::vector<std::string>{"Social: app activation ignored, the SDK is not initialised",
                                             "Social: SDK initialised", "Social: app activated"}));
}

TEST(ScriptedSocialTest, RecordsCallsAndPlaysInitialisationAndVisibility) {
    ScriptedSocial social;
    social.SetInitializeSucceeds(false);
    bool completed = false;
    std::vector<bool> shown;
    social.Initialize([&] { completed = true; }, [&](bool s) { shown.push_back(s); });
    // Completion says that the attempt has ended, not that it worked: it runs although
    // initialisation was scripted to fail, and IsInitialized gives the outcome.
    EXPECT_TRUE(completed);
    EXPECT_FALSE(social.IsInitialized());
    social.ChangeVisibility(false);
    social.ChangeVisibility(true);
    social.ActivateApp();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    // ChangeVisibility drives the callback from the test side, so it leaves no entry among the
    // recorded calls.
    EXPECT_EQ(social.calls(), (std::vector<std::string>{"Initialize", "ActivateApp"}));
}

}  // namespace
