#pragma once
// Reads and writes the one save file: the whole GameData record in the object-graph encoding.
// Saves replace the file atomically; an unreadable file is moved aside (kept) before anything
// could overwrite it.
#include <optional>
#include <string>

#include "save/GameData.h"

namespace game {

class SaveLoad {
public:
    static constexpr const char* FILENAME = "/savedGames.gd";

    // The record last read, or the record to write; none at start.
    static inline std::optional<GameData> SavedGame;

    // The persistent data directory followed directly by FILENAME.
    static std::string Path();
    static bool Existst();
    // Reads the save file into SavedGame. False when there is none ("Dosn't found: ") or it cannot
    // be read: then the reason is logged and an unreadable file is moved aside, so the next save
    // starts a new file instead of destroying the old one.
    static bool Load();
    // SavedGame, created empty (zeros, false, null arrays) when there is none.
    static GameData& GetCurrentSavedGame();
    // Writes SavedGame; false (logged) when the file could not be replaced, which leaves the old one.
    static bool Save();
};

}  // namespace game
