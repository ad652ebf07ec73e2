#pragma once
// Plays the game's music and sound effects by sound type; reached as AudioManager::Instance and
// kept across scene loads. Two sources: looping background music (menu before the launch, game
// music in flight) and one effect source that every effect shares, so a new effect cuts off the
// one before. The clips come from the synthesised SoundData unless a set is given; the very first
// manager of a run makes that set after the first frame is drawn, so start-up shows a picture first.
#include <string>

#include "audio_fx/SoundData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"

namespace game {

class AudioManager : public engine::Behaviour<AudioManager, engine::SceneSingleton<AudioManager>> {
public:
    static constexpr const char* kTypeName = "AudioManager";

    enum class SoundTypes : int {
        SkinPickUp = 0,
        CoinPickUp = 1,
        WinMusic = 2,
        Death = 3,
        GunShot = 4,
        StartPunch = 5,
        MultiplyCollision = 6,
        MoneyGetting = 7,
        Laser = 8,
        Glass = 9,
        Fire = 10,
        Air = 11,
        Chainsaw = 12,
        FinishDoubling = 13,
        Parachute = 14,
    };
    static const char* Name(SoundTypes sound);

    // Settings; empty sources are made on the manager's object when it wakes.
    engine::Ref<engine::AudioSource> _backGroundSource;
    engine::Ref<engine::AudioSource> _eventSource;
    mutable SoundData _audioData;  // empty: the synthesised set
    float _bgMusicVolume = 0.55f;
    float _mainVolume = 0.55f;
    float _eventVolume = 0.8f;
    bool _isMenuBackGroundMusicPlaying = false;

    // Plays an effect (or the win music). A type without a clip is refused with a logged
    // not-implemented error; nothing plays and the caller goes on.
    void Play(SoundTypes sound);
    // The clip of a type; null, with the same logged error, for a type without one.
    engine::AudioClipPtr GetClipFromType(SoundTypes sound) const;
    void PlayMenuBackGroundMusic();
    void PlayGameBackGroundMusic();
    // Plays a clip once on the effect source.
    void PlayActionMusic(const engine::AudioClipPtr& clip);
    float MainVolume() const { return _mainVolume; }

    // The last type asked for and how many requests came (refused ones too).
    SoundTypes LastPlayed() const { return _lastPlayed; }
    int PlayCount() const { return _playCount; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::AudioClipPtr ClipFor(SoundTypes sound) const;
    // The synthesised set when no other was given; made on first need.
    void EnsureData() const;
    // Loops the menu or the game music on the music source.
    void StartMusic(bool menu);
    engine::Routine PlayingMenuAfterWin(float seconds);
    engine::Routine StartingMusicAfterFirstFrame();

    SoundTypes _lastPlayed = SoundTypes::SkinPickUp;
    int _playCount = 0;
    bool _menuMusicPending = false;
};

}  // namespace game
