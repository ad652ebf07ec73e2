/*
 * Gives a playing clip a numbered voice and, when a device is open, a mixer channel to sound on.
 * StartVoice converts the clip once to the device's format, takes a channel and records the voice;
 * Animate then advances the owning sources on unscaled time, so a voice without a channel still
 * runs its course. voices_ lists the voices and channelVoice_ maps a channel back to its voice id,
 * so the two must change together. A source that loses its channel to a newer sound hears of it
 * through VoiceLost, while StopVoice and Forget do not call back.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
constexpr int kEffectGroup = 1;

bool OpenMixer() { return Mix_OpenAudio(AudioSystem::kRate, AUDIO_S16SYS, 2, 1024) == 0; }

// On a desktop Linux without sound hardware or a sound server, trying the real drivers only fills
// stderr with ALSA's complaints; go to the dummy driver directly. A driver named in
// SDL_AUDIODRIVER is always tried.
bool NoSoundDeviceHere() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = run;
        if (std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec))
            return false;
    }
    return true;
#else
    return false;
#endif
}
}  // namespace

AudioSystem::AudioSystem(Output output) {
    voices_.reserve(64);
    owners_.reserve(64);
    if (output == Output::Device) open_ = Open();
}

std::vector<AudioSystem::VoiceEntry>::iterator AudioSystem::FindVoice(int id) {
    return std::find_if(voices_.begin(), voices_.end(), [id](const VoiceEntry& e) { return e.id == id; });
}

AudioSystem::~AudioSystem() {
    for (auto& [id, v] : voices_)
        if (v.owner) v.owner->VoiceLost(id);
    voices_.clear();
    if (open_) {
        // Channels stop before their chunks are freed, and the sample buffers in chunks_ go only
        // after the mixer has closed, because the mixer reads them directly.
        Mix_HaltChannel(-1);
        for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    chunks_.clear();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Open() {
    const bool none = !SDL_WasInit(SDL_INIT_AUDIO) && NoSoundDeviceHere();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && !none) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) ownsSubsystem_ = true;
    }
    bool ok = !none && SDL_WasInit(SDL_INIT_AUDIO) && OpenMixer();
    if (!ok) {
        // SDL_mixer does not try the dummy driver by itself: restart audio on it and go on silently.
        Log::Warn("Audio: no sound device (", none ? "none on this machine" : Mix_GetError(),
                  "); using SDL's dummy audio driver");
        // SDL picks its driver when the subsystem starts, so it has to be down before the hint
        // below can take effect.
        if (ownsSubsystem_ || SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Over SDL_AUDIODRIVER too, which named the driver that just failed; only for this start.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        ok = ownsSubsystem_ && OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok) {
            Log::Warn("Audio: the dummy driver failed too (", SDL_GetError(), "); sounds are timed but not mixed");
            if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsSubsystem_ = false;
            return false;
        }
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    int channels = 2;
    // The device may have opened with another rate, format or channel count than requested.
    // ChunkFor converts to what is reported here, since Mix_QuickLoad_RAW converts nothing.
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &channels);
    deviceChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0: music only
    Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
    return true;
}

AudioSystem* AudioSystem::Current() {
    if (!Engine::Exists()) return nullptr;
    return Engine::Current().GetSystem<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    if (!Engine::Exists()) return nullptr;
    if (AudioSystem* a = Current()) return a;
    return &Engine::Current().AddSystem<AudioSystem>();
}

Mix_Chunk* AudioSystem::ChunkFor(const AudioClipPtr& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    // Float samples to the device's format, rate and channel count, once per clip.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        Log::Warn("Audio: clip ", clip->name(), " cannot be converted (", SDL_GetError(), ")");
        return nullptr;
    }
    Chunk c;
    const std::size_t bytes = clip->data().size() * sizeof(float);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len *
    // len_mult bytes, not just for the source samples.
    c.pcm.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) + 64);
    std::memcpy(c.pcm.data(), clip->data().data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warn("Audio: clip ", clip->name(), " cannot be converted (", SDL_GetError(), ")");
        return nullptr;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_;
    int length = cvt.needed ? cvt.len_cvt : cvt.len;
    // Whole frames only: in 16-bit stereo a frame is 4 bytes, so a length of 4410 is cut to 4408.
    length -= length % std::max(frameBytes, 1);
    c.pcm.resize(static_cast<std::size_t>(length));
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) {
        Log::Warn("Audio: clip ", clip->name(), " cannot be mixed (", Mix_GetError(), ")");
        return nullptr;
    }
    c.clip = clip;
    Mix_Chunk* out = c.chunk;
    // Moving the vector keeps its heap buffer, so the mixer chunk's pointer into pcm stays valid.
    // A copied Chunk would still point at the old buffer.
    chunks_.emplace(clip->id(), std::move(c));
    return out;
}

// Channel 0 is left out, so effects cannot push out the music. Ids count upwards, so the lowest is
// the oldest voice: with 12, 7 and 9 on busy channels, the one playing 7 gives way first.
int AudioSystem::PickEffectChannel() {
    int oldest = -1;
    for (int ch = 1; ch < kChannels; ++ch) {
        if (!channelVoice_[ch]) return ch;
        if (!Mix_Playing(ch)) return ch;  // finished in the mixer before its source noticed
        if (oldest < 0 || channelVoice_[ch] < channelVoice_[oldest]) oldest = ch;
    }
    return oldest;
}

void AudioSystem::ReleaseChannel(int ch) {
    int previous = channelVoice_[ch];
    if (!previous) return;
    // The slot and the list entry are cleared before VoiceLost runs, so an owner that calls back
    // into this system finds the voice already gone. The owner is copied out first because erase
    // invalidates the iterator.
    channelVoice_[ch] = 0;
    auto it = FindVoice(previous);
    if (it == voices_.end()) return;
    AudioSource* owner = it->voice.owner;
    voices_.erase(it);
    if (owner) owner->VoiceLost(previous);
}

int AudioSystem::StartVoice(AudioSource& owner, const AudioClipPtr& clip, bool loop, bool music, float volume) {
    if (!clip) return 0;
    // The id is used up even when no channel can be had: the voice is then listed with channel -1
    // and its source keeps time unheard. Only a null clip gives 0.
    int id = nextVoice_++;
    int channel = -1;
    if (open_) {
        if (Mix_Chunk* chunk = ChunkFor(clip)) {
            channel = music ? 0 : PickEffectChannel();
            if (channel >= 0) {
                ReleaseChannel(channel);  // the sound there gives way
                Mix_HaltChannel(channel);
                // Volume 0.5 becomes 64 of MIX_MAX_VOLUME's 128. It is set before playback so the
                // sound does not begin at the level left by the channel's previous one.
                Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
                if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
                    Log::Warn("Audio: clip ", clip->name(), " did not start (", Mix_GetError(), ")");
                    channel = -1;
                } else {
                    channelVoice_[channel] = id;
                    // ApplyPause reaches only channels already playing when it is called, so a
                    // sound started during a pause has to be paused here.
                    if (AudioListener::pause()) Mix_Pause(channel);
                }
            }
        }
    }
    voices_.push_back({id, {&owner, channel}});
    return id;
}

void AudioSystem::StopVoice(int voice) {
    auto it = FindVoice(voice);
    if (it == voices_.end()) return;
    int ch = it->voice.channel;
    voices_.erase(it);
    if (ch >= 0 && channelVoice_[ch] == voice) {
        channelVoice_[ch] = 0;
        if (open_) Mix_HaltChannel(ch);
    }
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
    auto it = FindVoice(voice);
    if (it == voices_.end() || it->voice.channel < 0 || !open_) return;
    Mix_Volume(it->voice.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::Forget(AudioSource& owner) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->voice.owner == &owner) {
            if (it->voice.channel >= 0 && channelVoice_[it->voice.channel] == it->id) {
                channelVoice_[it->voice.channel] = 0;
                if (open_) Mix_HaltChannel(it->voice.channel);
            }
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::ApplyVolumes() {
    std::set<AudioSource*> owners;
    for (auto& [id, v] : voices_) owners.insert(v.owner);
    for (AudioSource* s : owners) s->ApplyVolume();
}

void AudioSystem::ApplyPause() {
    if (!open_) return;
    if (AudioListener::pause())
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int AudioSystem::mixingChannels() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch) n += channelVoice_[ch] && Mix_Playing(ch);
    return n;
}

void AudioSystem::Purge() {
    // Converted copies of clips that are gone and no longer sound.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool used = !it->second.clip.expired();
        // Mix_GetChunk still names the last chunk after a channel has finished, so Mix_Playing
        // must agree. Freeing a chunk in use would halt its channel and cut the sound short.
        for (int ch = 0; !used && ch < kChannels; ++ch) used = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
        if (used) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

void AudioSystem::Animate(float, float unscaledDelta) {
    // The countdown starts at 0, so the first frame purges and then every 120th after it, even
    // while the listener is paused.
    if (open_ && --purgeCountdown_ <= 0) {
        purgeCountdown_ = 120;
        Purge();
    }
    if (AudioListener::pause()) return;
    // Advance may start or end voices, so the walk uses a separate list of owners. Each owner is
    // entered once; otherwise a source with two voices would run its time at double speed.
    owners_.clear();
    for (auto& [id, v] : voices_)
        if (std::find(owners_.begin(), owners_.end(), v.owner) == owners_.end()) owners_.push_back(v.owner);
    for (AudioSource* s : owners_) {
        // An earlier source's Advance may have ended this one's voices; only those still listed advance.
        bool listed = false;
        for (auto& [id, v] : voices_) listed = listed || v.owner == s;
        if (listed) s->Advance(unscaledDelta);
    }
}

}  // namespace engine
