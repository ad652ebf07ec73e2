/*
 * Manages the voices of one source: a main voice for `clip` and a list of one-shots that can
 * overlap it. Play and PlayOneShot get voice handles from the audio system, Advance counts their
 * time and ends the finished ones, and ApplyVolume sends new volumes to those still held. A handle
 * of 0 means no voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

// Copies the settings only. The voice handles and play time stay behind, since two sources holding
// the same voice could stop each other's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour<AudioSource>(o), clip(o.clip), loop(o.loop), volume(o.volume), mute(o.mute), music(o.music),
      playOnAwake(o.playOnAwake) {}

float AudioSource::EffectiveVolume(float scale) const {
    // The clamp applies before the master volume: volume 0.8 with scale 2 is limited to 1, and a
    // master volume of 0.5 then gives 0.5.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f) * AudioListener::volume();
}

void AudioSource::Play() {
    // Runs before the checks, so a Play that cannot start still silences the main voice and the
    // one-shots.
    Stop();
    if (!clip || clip->samples() == 0) return;
    AudioSystem* a = AudioSystem::Find();
    if (!a) return;
    if (!isActiveAndEnabled()) return;
    time_ = 0;
    voice_ = a->StartVoice(*this, clip, loop, music, EffectiveVolume());
}

void AudioSource::Stop() {
    AudioSystem* a = AudioSystem::Current();
    if (voice_ && a) a->StopVoice(voice_);
    for (auto& s : oneShots_)
        if (a) a->StopVoice(s.voice);
    oneShots_.clear();
    // Must come before `voice_` is cleared, as it depends on the old handle.
    if (a && voice_) a->Forget(*this);
    voice_ = 0;
    time_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float scale) {
    if (!c || c->samples() == 0 || !isActiveAndEnabled()) return;
    AudioSystem* a = AudioSystem::Find();
    if (!a) return;
    int v = a->StartVoice(*this, c, false, false, EffectiveVolume(scale));
    // The scale is kept so that ApplyVolume can recompute this sound's volume later. A start that
    // returned 0 is not recorded.
    if (v) oneShots_.push_back({v, c->length(), scale});
}

void AudioSource::Advance(float seconds) {
    for (auto& s : oneShots_) s.left -= seconds;
    AudioSystem* a = AudioSystem::Current();
    // Handled before the main voice is checked, so one-shots also run out on a source that has no
    // main voice.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) {
                                       if (s.left > 0) return false;
                                       if (a) a->StopVoice(s.voice);
                                       return true;
                                   }),
                    oneShots_.end());
    if (!voice_ || !clip) return;
    time_ += seconds;
    float length = clip->length();
    if (loop) {
        // Wraps the position into the clip: 2.5 seconds in a clip of 2 seconds becomes 0.5. The
        // length test avoids a remainder by zero, which would give NaN.
        if (length > 0) time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        Stop();
    }
}

void AudioSource::ApplyVolume() {
    AudioSystem* a = AudioSystem::Current();
    if (!a) return;
    if (voice_) a->SetVoiceVolume(voice_, EffectiveVolume());
    for (auto& s : oneShots_) a->SetVoiceVolume(s.voice, EffectiveVolume(s.scale));
}

// Drops the handle from wherever it is held without calling StopVoice; a handle the source does
// not hold changes nothing.
void AudioSource::VoiceLost(int voice) {
    if (voice == voice_) {
        voice_ = 0;
        time_ = 0;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return s.voice == voice; }),
                    oneShots_.end());
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Fields(FieldVisitor& f) {
    f("loop", loop);
    f("volume", volume);
    f("mute", mute);
    f("music", music);
    f("playOnAwake", playOnAwake);
}

}  // namespace engine
