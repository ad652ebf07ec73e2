#pragma once
// The local store review: there is no store, so it records the flow: a log line per step, and a line
// per step in store_review.jsonl in the persistent data directory. Callbacks come at once.
#include <cstdint>
#include <string>

#include "platform/services/StoreReviewService.h"

namespace engine {

class LocalStoreReview : public StoreReviewService {
public:
    static constexpr const char* kFileName = "store_review.jsonl";

    // An empty path means <persistent data path>/store_review.jsonl.
    explicit LocalStoreReview(std::string path = {}) : path_(std::move(path)) {}

    void RequestReview(Requested done) override;
    void LaunchReview(const ReviewInfo& info, Launched done) override;
    std::string path() const;

private:
    void Record(const std::string& step);

    std::string path_;
    std::uint64_t issued_ = 0;  // the information of the last request, until launched
    std::uint64_t next_ = 1;
};

}  // namespace engine
