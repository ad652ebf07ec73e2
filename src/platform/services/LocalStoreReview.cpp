/*
 * Plays the two-step review flow without a store, recording each accepted step in a file.
 * RequestReview hands out a numbered information, and LaunchReview accepts just the latest one,
 * once.
 */
#include "platform/services/LocalStoreReview.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/storage/Paths.h"

namespace engine {

std::string LocalStoreReview::path() const {
    return path_.empty() ? Paths::persistentDataPath() + "/" + kFileName : path_;
}

void LocalStoreReview::Record(const std::string& step) {
    nlohmann::ordered_json j;
    j["time"] = JsonLinesFile::UtcTimestamp();
    j["step"] = step;
    std::string error;
    // One line is passed, so 1 means success. A failure is logged and the flow goes on.
    if (JsonLinesFile::Append(path(), {j.dump()}, &error) != 1) Log::Warn("Store review: ", error);
}

void LocalStoreReview::RequestReview(Requested done) {
    // A new request replaces the last: after requests 1 and 2, launching 1 gives InvalidInfo.
    issued_ = next_++;
    Log::Debug("Store review: review flow requested");
    Record("request");
    if (done) done(ReviewError::None, ReviewInfo{issued_});
}

void LocalStoreReview::LaunchReview(const ReviewInfo& info, Launched done) {
    if (!info.valid() || info.id != issued_) {
        Log::Debug("Store review: launch with unknown review information, error ", static_cast<int>(ReviewError::InvalidInfo));
        if (done) done(ReviewError::InvalidInfo);
        return;
    }
    // Cleared before the callback, so the same information cannot launch again and a request made
    // in the callback keeps its number.
    issued_ = 0;
    Log::Debug("Store review: review flow launched");
    Record("launch");
    if (done) done(ReviewError::None);
}

}  // namespace engine
