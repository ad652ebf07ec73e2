// The preference file as the store loads it at start: a refused file is moved aside and the store
// starts from defaults; a read one answers its keys (writing is left out: it flushes to disk).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/Persistence.h"
#include "save/PreferenceKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        std::string d = fuzz::ScratchDir("prefs");
        engine::Paths::SetPersistentDataPath(d);
        return d;
    }();
    fuzz::WriteInput(engine::PreferenceStore::FilePath(), data, size);
    engine::PreferenceStore::Reload();
    engine::PreferenceStore::GetInt("reminder");
    engine::PreferenceStore::GetFloat("volume");
    // Text values holding JSON, as the typed preferences store theirs.
    game::Persistence::GetEncrypted<int>(game::PreferenceKeys::kRateUsResult, 0);
    game::Persistence::GetEncrypted<std::string>(game::PreferenceKeys::kRateUsLastShow, "");
    fuzz::Empty(dir);
    return 0;
}
