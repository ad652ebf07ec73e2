#pragma once
// A fresh data directory for tests of game code: also drops the saved game read from the last one
// and the save state (a failed save, a protected file) of the last directory.
#include "save/SaveLoad.h"
#include "support/TempDataDir.h"

namespace support {

class GameDataDir : public TempDataDir {
public:
    explicit GameDataDir(Layout layout = Layout::Shared) : TempDataDir(layout) { game::SaveLoad::Reset(); }
    ~GameDataDir() { game::SaveLoad::Reset(); }
};

}  // namespace support
