#pragma once
// A fresh data directory for tests of game code: also drops the saved game read from the last one.
#include "save/SaveLoad.h"
#include "support/TempDataDir.h"

namespace support {

class GameDataDir : public TempDataDir {
public:
    explicit GameDataDir(Layout layout = Layout::Shared) : TempDataDir(layout) { game::SaveLoad::SavedGame.reset(); }
    ~GameDataDir() { game::SaveLoad::SavedGame.reset(); }
};

}  // namespace support
