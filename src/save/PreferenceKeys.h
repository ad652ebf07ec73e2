#pragma once
// Every preference key of the game, with its kind and default when missing.

namespace game::PreferenceKeys {

inline constexpr const char* kReminder = "reminder";                          // int, 0: new-item badge on the launch panel
inline constexpr const char* kTutorial = "tutorial";                          // int, 0: first-level tutorial completed
inline constexpr const char* kIsBonusTutorialShown = "IsBonusTutorialShown";  // int, 0
inline constexpr const char* kVolumeOff = "volume_off";                       // int, 0: sound switched off
inline constexpr const char* kVibrationOff = "vibration_off";                 // int, 0: vibration switched off
inline constexpr const char* kMoneyType = "MoneyType";                        // int, 0: look of the money display
inline constexpr const char* kRateUsResult = "RateUsResult";                  // JSON int, 0: 1 yes, -1 no or closed
inline constexpr const char* kRateUsLastShow = "RateUsLastShow";              // JSON text, empty: last refusal
inline constexpr const char* kVibrOnOff = "VibrOnOff";                        // int, 0: Persistence::Vibration
inline constexpr const char* kSFXOnOff = "SFXOnOff";                          // int, 1: Persistence::Sounds
inline constexpr const char* kBGMusicOnOff = "BGMusicOnOff";                  // int, 1: Persistence::BGMusic

}  // namespace game::PreferenceKeys
