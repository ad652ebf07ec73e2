#pragma once
// Reads and writes the one save file: the whole GameData record in the object-graph encoding.
// Saves replace the file atomically; a file whose content is refused is moved aside (kept) before
// anything could overwrite it; a file that cannot be read at all (permissions, an I/O error) is left
// untouched and never overwritten.
#include <cstddef>
#include <optional>
#include <string>

#include "save/GameData.h"

namespace game {

class SaveLoad {
public:
    static constexpr const char* FILENAME = "/savedGames.gd";
    // A save is about 1.5 KB; anything far larger is not one, and is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The record last read, or the record to write; none at start.
    static inline std::optional<GameData> SavedGame;

    // The persistent data directory followed directly by FILENAME.
    static std::string Path();
    static bool Existst();
    // Reads the save file into SavedGame. False when there is none ("Dosn't found: ") or it cannot
    // be read: then the reason is logged; a refused file is moved aside, so the next save starts a
    // new file instead of destroying the old one; an unreadable one is kept and not overwritten.
    // A temporary file left by a write that was killed is removed first.
    static bool Load();
    // SavedGame, created empty (zeros, false, null arrays) when there is none.
    static GameData& GetCurrentSavedGame();
    // Writes SavedGame; false (logged) when the file could not be replaced, which leaves the old one.
    static bool Save();

    // Why the last save failed ("No space left on device"); nullopt when it succeeded or none was tried.
    static std::optional<std::string> LastSaveError();
    // SavedGame holds progress that is not in the file (a save failed since it was read or written):
    // the progression store keeps playing on it across scenes, and the next save that works writes it.
    static bool HasUnsavedRecord();
    // Forgets the record and every state above (a new data directory; tests).
    static void Reset();
};

}  // namespace game
