// The access point: local services by default, replaceable by the app and by tests, ticked by frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/HouseAdvertising.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ServicesAccessTest : public ::testing::Test {
protected:
    // Services are shared by the whole process; shutting them down after each test keeps an
    // installed double from reaching the next one.
    void TearDown() override { Services::Shutdown(); }
};

TEST_F(ServicesAccessTest, LocalServicesUntilOthersAreInstalled) {
    EXPECT_NE(dynamic_cast<HouseAdvertising*>(&Services::Advertising()), nullptr);
    EXPECT_NE(dynamic_cast<LocalHaptics*>(&Services::Haptics()), nullptr);
    auto scripted = std::make_shared<ScriptedHaptics>();
    Services::SetHaptics(scripted);
    Services::Haptics().PlaySuccess();
    EXPECT_EQ(scripted->successes(), 1);
    // Null takes the scripted service out, and the next access gives a local one again instead of
    // a null reference.
    Services::SetHaptics(nullptr);
    EXPECT_NE(dynamic_cast<LocalHaptics*>(&Services::Haptics()), nullptr);
}

TEST_F(ServicesAccessTest, TheStartSceneLoopSeesHouseAdsGetReadyUnderHeadlessFrames) {
    Engine e;
    int frames = 0;
    // What the start scene does: ask once per frame until the service is ready.
    EXPECT_TRUE(e.RunUntil([&] { return ++frames, Services::Advertising().IsReady(); }, 5.0f));
    // Nothing in this test adds the system: asking for the service was enough to put it on the
    // engine.
    EXPECT_NE(e.GetSystem<ServicesSystem>(), nullptr);
    // Half a second at 60 frames a second is 30 frames, and one ask more than frames makes 31. The
    // margin of one leaves room for rounding in the summed steps.
    EXPECT_NEAR(frames, 31, 1);
}

TEST_F(ServicesAccessTest, ATestInstalledServiceIsTickedAndReachedLikeTheLocalOne) {
    Engine e;
    // Added by hand here, before the scripted service is installed, so the frames below have
    // something to tick it with.
    e.AddSystem<ServicesSystem>();
    auto ads = std::make_shared<ScriptedAdvertising>();
    Services::SetAdvertising(ads);
    bool shown = false;
    Services::Advertising().ShowInterstitial("interstitial", [&](bool s) { shown = s; });
    e.RunFrames(3);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
}

TEST_F(ServicesAccessTest, ShutdownFlushesAnalytics) {
    // mkdtemp writes the final name over the X's, so it needs a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/ragfall-services-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    Services::SetAnalytics(std::make_shared<LocalAnalytics>((dir / "a.jsonl").string()));
    Services::Analytics().ReportEvent("tutorial", {{"ad_type", "01_tap"}});
    // One event is too few to fill the buffer, so the line read below is there because Shutdown
    // flushed it. TearDown calls Shutdown again, which therefore has to bear being called twice.
    Services::Shutdown();
    std::ifstream in(dir / "a.jsonl");
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"01_tap\""), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
