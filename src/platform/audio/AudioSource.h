#pragma once
// Plays a clip: once or looping, at a volume (times the master volume). A music source plays on the
// mixer's one music channel (a new music source there replaces the old one); the others share the
// effect channels, the oldest giving way when all are busy. Playback time runs on real (unscaled)
// frame time, also without a sound device, so headless runs time their sounds like a player hears
// them. Disabling or destroying the source stops it.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    AudioSource() = default;
    AudioSource(const AudioSource& o);  // a copy starts silent
    AudioSource& operator=(const AudioSource&) = delete;

    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool music = false;  // play on the music channel
    bool playOnAwake = false;

    // Starts the clip from its beginning (again, if it was playing). Nothing without a clip.
    void Play();
    void Stop();
    // The clip once more, on an effect channel of its own, over whatever this source plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    bool isPlaying() const { return voice_ != 0; }
    // Seconds into the clip.
    float time() const { return time_; }

    // Advances playback (the audio system calls it every frame).
    void Advance(float seconds);
    // Pushes the current volume to the mixer.
    void ApplyVolume();
    // The mixer took the channel for another sound.
    void VoiceLost(int voice);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    float EffectiveVolume(float scale = 1) const;

    int voice_ = 0;  // 0: not playing
    float time_ = 0;
    struct OneShot {
        int voice;
        float left, scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
