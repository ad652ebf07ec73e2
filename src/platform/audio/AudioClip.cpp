/*
 * Builds clips that hold whole frames only, each with its own id from a shared atomic counter
 * starting at 1.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    static std::atomic<std::uint64_t> next{1};
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name_ = std::move(name);
    c->channels_ = channels < 1 ? 1 : channels;
    c->frequency_ = frequency < 1 ? 44100 : frequency;
    c->data_ = std::move(samples);
    // Cuts off an incomplete last frame: 7 values in 2 channels become 6. The channel count is
    // already at least 1 here, so the remainder never divides by zero.
    c->data_.resize(c->data_.size() - c->data_.size() % static_cast<std::size_t>(c->channels_));
    c->id_ = next++;
    return c;
}

}  // namespace engine
