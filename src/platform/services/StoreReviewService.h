#pragma once
// The store's in-app review flow: request it, then launch it with the information received. The
// game never learns whether the player rated. Callbacks may come later; guard what they touch.
#include <cstdint>
#include <functional>

namespace engine {

enum class ReviewError {
    None = 0,
    Unavailable = 1,  // the store cannot show a review flow now
    InvalidInfo = 2,  // LaunchReview with information that RequestReview did not give (or gave and was used)
};

struct ReviewInfo {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

class StoreReviewService {
public:
    using Requested = std::function<void(ReviewError error, ReviewInfo info)>;
    using Launched = std::function<void(ReviewError error)>;

    virtual ~StoreReviewService() = default;
    virtual void RequestReview(Requested done) = 0;
    virtual void LaunchReview(const ReviewInfo& info, Launched done) = 0;
};

}  // namespace engine
