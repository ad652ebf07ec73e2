/*
 * Answers both review steps at once with the error the test has set, after recording the call.
 */
#pragma once
// Store review for tests: scripted errors, recorded calls, callbacks at once.
#include <string>
#include <vector>

#include "platform/services/StoreReviewService.h"

namespace engine {

class ScriptedStoreReview : public StoreReviewService {
public:
    void SetRequestError(ReviewError e) { requestError_ = e; }
    void SetLaunchError(ReviewError e) { launchError_ = e; }

    void RequestReview(Requested done) override {
        calls_.push_back("RequestReview");
        // A successful request gives id 42 and a failed one id 0, so the recorded launch shows
        // which information the caller passed on.
        ReviewInfo info{requestError_ == ReviewError::None ? 42u : 0u};
        if (done) done(requestError_, info);
    }
    void LaunchReview(const ReviewInfo& info, Launched done) override {
        // The id is recorded but not checked; the result depends on launchError_ alone.
        calls_.push_back("LaunchReview " + std::to_string(info.id));
        if (done) done(launchError_);
    }

    // "RequestReview", "LaunchReview 42", ... in call order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    ReviewError requestError_ = ReviewError::None, launchError_ = ReviewError::None;
    std::vector<std::string> calls_;
};

}  // namespace engine
