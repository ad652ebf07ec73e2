// Store review: request, then launch with the information received; the local flow is recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/LocalStoreReview.h"
#include "platform/services/ScriptedStoreReview.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Exercises the two-step review flow: RequestReview hands a ReviewInfo to its callback, and
// LaunchReview uses that information up. The local version appends its steps to a file, which
// Steps reads back, and also logs them, so the tests compare both. Each test gets its own
// temporary directory and a log sink that is restored before the fixture goes away. The scripted
// version is checked through its list of calls and a chosen error.
class LocalStoreReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/ragfall-review-XXXXXX";
        dir = mkdtemp(tmpl);
        previousSink = Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        fs::remove_all(dir);
    }
    // The file holds one JSON object per line, so each line is parsed separately; a malformed line
    // throws and fails the test.
    std::vector<std::string> Steps() const {
        std::ifstream in(dir / "store_review.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["step"]);
        return out;
    }

    fs::path dir;
    Log::Sink previousSink;
    std::vector<std::string> log;
};

TEST_F(LocalStoreReviewTest, RecordsTheRequestAndTheLaunch) {
    LocalStoreReview review((dir / "store_review.jsonl").string());
    ReviewInfo info;
    // Both start at an error, so a callback that never runs cannot pass for success.
    ReviewError requested = ReviewError::Unavailable, launched = ReviewError::Unavailable;
    review.RequestReview([&](ReviewError e, ReviewInfo i) {
        requested = e;
        info = i;
    });
    EXPECT_EQ(requested, ReviewError::None);
    EXPECT_TRUE(info.valid());
    review.LaunchReview(info, [&](ReviewError e) { launched = e; });
    EXPECT_EQ(launched, ReviewError::None);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request", "launch"}));
    EXPECT_EQ(log, (std::vector<std::string>{"Store review: review flow requested", "Store review: review flow launched"}));
}

TEST_F(LocalStoreReviewTest, LaunchNeedsFreshInformationFromARequest) {
    LocalStoreReview review((dir / "store_review.jsonl").string());
    ReviewError e = ReviewError::None;
    review.LaunchReview(ReviewInfo{}, [&](ReviewError r) { e = r; });
    EXPECT_EQ(e, ReviewError::InvalidInfo);
    ReviewInfo info;
    review.RequestReview([&](ReviewError, ReviewInfo i) { info = i; });
    // An empty callback is accepted, and the launch still uses up the information.
    review.LaunchReview(info, nullptr);
    review.LaunchReview(info, [&](ReviewError r) { e = r; });  // used already
    EXPECT_EQ(e, ReviewError::InvalidInfo);
    // Neither refused launch leaves a step in the file.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request", "launch"}));
}

TEST(ScriptedStoreReviewTest, RecordsCallsAndReportsScriptedErrors) {
    ScriptedStoreReview review;
    ReviewError got = ReviewError::None;
    ReviewInfo info;
    review.RequestReview([&](ReviewError, ReviewInfo i) { info = i; });
    review.LaunchReview(info, nullptr);
    review.SetRequestError(ReviewError::Unavailable);
    review.RequestReview([&](ReviewError e, ReviewInfo i) {
        got = e;
        info = i;
    });
    EXPECT_EQ(got, ReviewError::Unavailable);
    // info still held the first request's result, so this also shows that the failing request
    // handed over its own, invalid one.
    EXPECT_FALSE(info.valid());
    EXPECT_EQ(review.calls(), (std::vector<std::string>{"RequestReview", "LaunchReview 42", "RequestReview"}));
}

}  // namespace
