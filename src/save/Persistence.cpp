/*
 * Maps the toggles straight to integer preferences, stored as given without a range check, and
 * turns date-times into text and back. Both date readers end in GetTimeFromPersist, so they fail
 * alike.
 */
#include "save/Persistence.h"

#include "save/PreferenceKeys.h"

namespace game {

int Persistence::Vibration() { return engine::PreferenceStore::GetInt(PreferenceKeys::kVibrOnOff, 0); }
void Persistence::SetVibration(int v) { engine::PreferenceStore::SetInt(PreferenceKeys::kVibrOnOff, v); }
int Persistence::Sounds() { return engine::PreferenceStore::GetInt(PreferenceKeys::kSFXOnOff, 1); }
void Persistence::SetSounds(int v) { engine::PreferenceStore::SetInt(PreferenceKeys::kSFXOnOff, v); }
int Persistence::BGMusic() { return engine::PreferenceStore::GetInt(PreferenceKeys::kBGMusicOnOff, 1); }
void Persistence::SetBGMusic(int v) { engine::PreferenceStore::SetInt(PreferenceKeys::kBGMusicOnOff, v); }

void Persistence::SaveTimeToPersist(const std::string& Key, const DateTime& DT, bool bSaveSeconds) {
    engine::PreferenceStore::SetString(Key, DT.Format(bSaveSeconds));
}

DateTime Persistence::GetTimeFromPersistByKey(const std::string& Key, bool bSaveSeconds) {
    return GetTimeFromPersist(engine::PreferenceStore::GetString(Key), bSaveSeconds);
}

DateTime Persistence::GetTimeFromPersist(const std::string& DateTimeString, bool bSaveSeconds) {
    // A missing key arrives here as empty text and returns without a warning. The flag must match
    // the one used when saving: text written with seconds and read without them fails the exact
    // parse and gives the zero date-time.
    if (DateTimeString.empty()) return {};
    if (auto t = DateTime::ParseExact(DateTimeString, bSaveSeconds)) return *t;
    engine::Log::Warn("Error parsing Time!");
    return {};
}

}  // namespace game
