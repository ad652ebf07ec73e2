#pragma once
// The mixer: SDL2_mixer with one music channel and fifteen effect channels, and the clock of every
// playing AudioSource. With Output::Device it opens the sound device; when there is none it falls
// back to SDL's dummy driver (SDL_mixer never does by itself) and, failing that too, runs silent.
// Output::Silent (headless runs, tests) opens nothing: sources play, time and end the same, unheard.
// SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=out.raw writes the mixed output to a file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/System.h"

struct Mix_Chunk;

namespace engine {

class AudioSource;

class AudioSystem : public System {
public:
    enum class Output { Silent, Device };
    static constexpr int kChannels = 16;  // channel 0 is the music channel
    static constexpr int kRate = 44100;

    explicit AudioSystem(Output output = Output::Silent);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's audio system, added (silent) on first use; nullptr without an engine.
    static AudioSystem* Find();
    // The current engine's audio system if there is one.
    static AudioSystem* Current();

    bool hasDevice() const { return open_; }
    // The SDL driver in use ("alsa", "pulseaudio", "dummy", "disk"), empty when silent.
    const std::string& driver() const { return driver_; }

    void Animate(float delta, float unscaledDelta) override;

    // Used by AudioSource. A voice is one sounding clip; 0 means none could start.
    int StartVoice(AudioSource& owner, const AudioClipPtr& clip, bool loop, bool music, float volume);
    void StopVoice(int voice);
    void SetVoiceVolume(int voice, float volume);
    void Forget(AudioSource& owner);
    void ApplyVolumes();
    void ApplyPause();
    // Voices sounding on a mixer channel now (tests).
    int mixingChannels() const;

private:
    struct Voice {
        AudioSource* owner;
        int channel;  // -1 when silent
    };
    struct Chunk {
        std::vector<unsigned char> pcm;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        std::weak_ptr<AudioClip> clip;
    };

    bool Open();
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int PickEffectChannel();
    void ReleaseChannel(int channel);
    void Purge();

    bool open_ = false, ownsSubsystem_ = false;
    std::string driver_;
    int deviceRate_ = kRate, deviceChannels_ = 2;
    unsigned short deviceFormat_ = 0;
    // By id, oldest first; a flat list sized once (a handful sound at a time), so starting a sound
    // in play allocates nothing.
    struct VoiceEntry {
        int id;
        Voice voice;
    };
    std::vector<VoiceEntry> voices_;
    std::vector<AudioSource*> owners_;  // scratch for Animate
    std::vector<VoiceEntry>::iterator FindVoice(int id);
    int channelVoice_[kChannels] = {};
    int nextVoice_ = 1;
    std::map<std::uint64_t, Chunk> chunks_;
    int purgeCountdown_ = 0;
};

}  // namespace engine
