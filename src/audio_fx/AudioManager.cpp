/*
 * Chooses clips by sound type and plays them on two sources, one for looping music and one shared
 * by the effects. Waking fills in absent sources, sets their volumes and starts the menu music, at
 * once if sounds exist and otherwise after the first frame. An effect request goes through the
 * type-to-clip switch, then a per-type choice of volume, then the shared source. Both kinds of
 * music go through StartMusic, which also clears the flag for a pending late start. The flag
 * saying that menu music is playing ties these together: it stops a repeated request from
 * restarting the track.
 */
#include "audio_fx/AudioManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

using engine::AudioClipPtr;

const char* AudioManager::Name(SoundTypes s) {
    // The order must match the values of SoundTypes, since the value is the index: MoneyGetting is
    // 7 and finds the eighth name. A new type needs a name here and a higher bound below.
    static const char* const kNames[] = {"SkinPickUp", "CoinPickUp",        "WinMusic",     "Death", "GunShot",
                                         "StartPunch", "MultiplyCollision", "MoneyGetting", "Laser", "Glass",
                                         "Fire",       "Air",               "Chainsaw",     "FinishDoubling", "Parachute"};
    int i = static_cast<int>(s);
    return i >= 0 && i < 15 ? kNames[i] : "unknown";
}

void AudioManager::Awake() {
    if (AudioManager* other = Instance.get(); other && other != this) {
        // Two managers would play two musics at once; the one already playing stays in charge.
        engine::Log::Warn("AudioManager: one is already playing; this one on ", name(), " stays silent");
        // Leaves before any source is made or any music started, so waking a second manager adds
        // no second track.
        engine::Destroy(*this);
        return;
    }
    if (!_backGroundSource) _backGroundSource = &gameObject().AddComponent<engine::AudioSource>();
    if (!_eventSource) _eventSource = &gameObject().AddComponent<engine::AudioSource>();
    _backGroundSource->music = true;
    _backGroundSource->volume = _bgMusicVolume;
    _eventSource->loop = false;
    SceneSingleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
    // With a clip given or the shared set already made there is nothing slow to wait for.
    // Otherwise the start is put off to a routine.
    if (_audioData.MenuBackGroundMusic || SoundData::IsMade()) {
        PlayMenuBackGroundMusic();
    } else {
        // Raised before the routine starts. StartMusic lowers it, so a request for game music
        // during the first frame cancels the late menu music.
        _menuMusicPending = true;
        StartRoutine(StartingMusicAfterFirstFrame());
    }
}

engine::Routine AudioManager::StartingMusicAfterFirstFrame() {
    // 1. Let the first frame reach the screen: making the sounds takes a few frames' worth of time.
    co_await engine::EndOfFrame();
    // 2. Then the menu music, unless the game has asked for other music meanwhile.
    if (_menuMusicPending) PlayMenuBackGroundMusic();
}

void AudioManager::EnsureData() const {
    // The menu clip alone decides whether a set counts as given: a set without it is replaced
    // whole by the default one, its other clips included. The field is mutable so that const
    // lookups can fill it.
    if (!_audioData.MenuBackGroundMusic) _audioData = SoundData::Default();
}

AudioClipPtr AudioManager::ClipFor(SoundTypes sound) const {
    EnsureData();
    const SoundData& d = _audioData;
    switch (sound) {
        case SoundTypes::SkinPickUp: return d.SkinPickUp;
        case SoundTypes::CoinPickUp: return d.CoinPickUp;
        case SoundTypes::WinMusic: return d.WinMusic;
        case SoundTypes::Death: return d.Death;
        case SoundTypes::GunShot: return d.GunShot;
        case SoundTypes::StartPunch: return d.StartPunch;
        case SoundTypes::MultiplyCollision: return d.MultiplyCollision;
        case SoundTypes::MoneyGetting: return d.CoinGetting;
        case SoundTypes::Laser: return d.LazerHit;
        case SoundTypes::Glass: return d.GlassCrush;
        case SoundTypes::Air: return d.Air;
        case SoundTypes::FinishDoubling: return d.FinishDoublingCollision;
        case SoundTypes::Parachute: return d.Parachute;
        // These two types have names but no clip, so they leave the switch and give null, as does
        // a value outside the enum.
        case SoundTypes::Fire:
        case SoundTypes::Chainsaw: break;
    }
    return nullptr;
}

AudioClipPtr AudioManager::GetClipFromType(SoundTypes sound) const {
    AudioClipPtr clip = ClipFor(sound);
    if (!clip) engine::Log::Debug("Not implemented: sound type ", Name(sound), " has no clip");
    return clip;
}

void AudioManager::PlayActionMusic(const AudioClipPtr& clip) {
    engine::AudioSource* s = _eventSource.get();
    if (!s) return;
    s->clip = clip;
    s->loop = false;
    s->Play();
}

void AudioManager::Play(SoundTypes sound) {
    // Recorded before the clip is looked up, so a type without a clip still counts as a request.
    _lastPlayed = sound;
    ++_playCount;
    AudioClipPtr clip = GetClipFromType(sound);
    if (!clip) return;
    engine::AudioSource* effects = _eventSource.get();
    switch (sound) {
        case SoundTypes::WinMusic:
            PlayActionMusic(clip);
            if (effects) effects->volume = _eventVolume;
            if (engine::AudioSource* music = _backGroundSource.get()) music->Stop();
            // The menu music no longer plays, so the next request for it starts it again.
            _isMenuBackGroundMusicPlaying = false;
            // The wait lasts as long as the clip: a win clip of 6 seconds brings the menu music
            // back 6 scaled seconds from now.
            StartRoutine(PlayingMenuAfterWin(clip->length()));
            break;
        case SoundTypes::MoneyGetting:
            if (!effects) return;
            effects->volume = _eventVolume;
            effects->clip = clip;
            effects->Play();
            break;
        case SoundTypes::FinishDoubling:
            // Slightly louder than the default 0.8 of the other effects. Since the source is
            // shared, each case sets the volume anew, or this value would carry over to the next
            // effect.
            if (effects) effects->volume = 0.9f;
            PlayActionMusic(clip);
            break;
        default:
            if (effects) effects->volume = _eventVolume;
            PlayActionMusic(clip);
            break;
    }
    // The win case sets its volume after playback has started, so the volume is applied once more
    // here for the cases that reach the end.
    if (effects) effects->ApplyVolume();
}

engine::Routine AudioManager::PlayingMenuAfterWin(float seconds) {
    // 1. Let the win music play out (scaled time, like the dance it belongs to).
    co_await engine::Wait(seconds);
    // 2. The menu music follows it.
    PlayMenuBackGroundMusic();
}

void AudioManager::PlayMenuBackGroundMusic() { StartMusic(true); }

void AudioManager::PlayGameBackGroundMusic() { StartMusic(false); }

void AudioManager::StartMusic(bool menu) {
    // Lowered even when the call returns early below, because any request settles what the first
    // music should be.
    _menuMusicPending = false;
    // The menu music goes on where it is rather than starting over.
    if (menu && _isMenuBackGroundMusicPlaying) return;
    EnsureData();
    engine::AudioSource* music = _backGroundSource.get();
    if (!music) return;
    music->clip = menu ? _audioData.MenuBackGroundMusic : _audioData.GameBackGroundMusic;
    music->loop = true;
    music->Play();
    // Set only once the music has started. Without a source the flag keeps its value, so a later
    // menu request is not mistaken for a repeat.
    _isMenuBackGroundMusicPlaying = menu;
}

void AudioManager::Fields(engine::FieldVisitor& f) {
    f("_backGroundSource", _backGroundSource);
    f("_eventSource", _eventSource);
    f("_bgMusicVolume", _bgMusicVolume);
    f("_mainVolume", _mainVolume);
    f("_eventVolume", _eventVolume);
    f("_isMenuBackGroundMusicPlaying", _isMenuBackGroundMusicPlaying);
}

}  // namespace game
