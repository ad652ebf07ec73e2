/*
 * Reads and writes the single save file and remembers between calls whether that file may be
 * overwritten and whether memory is ahead of it. Load either fills SavedGame, moves a refused file
 * aside, or marks its path as protected; Save checks that mark before it writes anything. A failed
 * save leaves SavedGame in place and raises the unsaved flag, which HasUnsavedRecord reports so
 * that a caller can prefer memory to the older file.
 */
#include "save/SaveLoad.h"

#include <new>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "save/GameDataCodec.h"

namespace game {

namespace {

struct State {
    // Saves keep the library name of the file they replace, so a rewritten file differs only in its values.
    std::string library = GameDataCodec::kDefaultLibrary;
    // A save file that must never be overwritten: unreadable, or refused and not movable aside.
    std::optional<std::string> protectedPath;
    std::optional<std::string> lastSaveError;
    bool unsaved = false;
    // Kept from save to save, so a save in play allocates nothing once they have grown.
    std::string path, bytes;
    GameDataCodec::Writer writer;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are constructed.
State& S() {
    static State state;
    return state;
}

}  // namespace

std::string SaveLoad::Path() { return engine::Paths::persistentDataPath() + FILENAME; }

bool SaveLoad::Existst() { return engine::Files::Exists(Path()); }

bool SaveLoad::Load() {
    const std::string path = Path();
    engine::Files::RemoveStaleTemporary(path);
    if (!engine::Files::Exists(path)) {
        engine::Log::Debug("Dosn't found: ", path);
        return false;
    }
    std::string problem;
    bool contentRefused = false;
    const auto size = engine::Files::Size(path);
    // The size is checked before reading, so an oversized file is never loaded into memory;
    // exactly kMaxFileBytes is still accepted. If the size cannot be obtained, the read below is
    // tried anyway and reports its own problem.
    if (size && *size > kMaxFileBytes) {
        problem = "it has " + std::to_string(*size) + " bytes, a save has at most " + std::to_string(kMaxFileBytes);
        contentRefused = true;
    } else if (auto bytes = engine::Files::ReadAllBytes(path, &problem)) {
        try {
            // Read fills a local name, and SavedGame is assigned only once it returns, so a
            // refused file changes neither the record nor the library name used for saving.
            std::string library;
            SavedGame = GameDataCodec::Read(*bytes, &library);
            S().library = library;
            S().unsaved = false;
            if (S().protectedPath == path) S().protectedPath.reset();
            engine::Log::Debug("Loaded: ", path);
            return true;
        } catch (const SaveFormatError& e) {
            problem = e.what();
            contentRefused = true;
        } catch (const std::bad_alloc&) {
            problem = "out of memory while reading it";  // not the file's fault: keep it
        }
    }
    // A failed read or lack of memory says nothing about the content, so the file stays where it
    // is and a later Load can try it again. Only refused content is moved aside.
    if (!contentRefused) {
        S().protectedPath = path;
        engine::Log::Warn("Save file ", path, " cannot be read (", problem,
                          "); playing on a new record in memory; the file is left untouched and will not be overwritten");
        return false;
    }
    if (auto aside = engine::Files::MoveAside(path)) {
        // The path is free once the file has moved, so the next save may create a new one there.
        if (S().protectedPath == path) S().protectedPath.reset();
        engine::Log::Warn("Save file ", path, " is unreadable (", problem, "); kept as ", *aside);
    } else {
        S().protectedPath = path;
        engine::Log::Warn("Save file ", path, " is unreadable (", problem,
                          ") and could not be moved aside; it will not be overwritten");
    }
    return false;
}

GameData& SaveLoad::GetCurrentSavedGame() {
    if (!SavedGame) SavedGame = GameData{};
    return *SavedGame;
}

bool SaveLoad::Save() {
    GameData& data = GetCurrentSavedGame();
    // Reuses the kept buffer instead of calling Path(), which would build a new string on each
    // save.
    const std::string& path = S().path.assign(engine::Paths::persistentDataPath()).append(FILENAME);
    if (S().protectedPath == path) {
        engine::Log::Error("Not saving: ", path, " holds a save that could not be read; it is left untouched");
        S().lastSaveError = "the save file could not be read and is left untouched";
        S().unsaved = true;
        return false;
    }
    engine::Paths::EnsureDirectory(engine::Paths::persistentDataPath());
    std::string error;
    S().writer.Write(data, S().library, S().bytes);
    if (!engine::Files::WriteAtomic(path, S().bytes, &error)) {
        S().lastSaveError = error.empty() ? std::string("the file could not be written") : error;
        S().unsaved = true;
        engine::Log::Warn("Progress is kept in memory and goes to ", path, " with the next save that works");
        return false;
    }
    // Reached only after the write succeeded; clearing these earlier would let a failed save pass
    // as stored, and Load would then return to the older file.
    S().lastSaveError.reset();
    S().unsaved = false;
    engine::Log::Debug("Saved: ", path);
    return true;
}

std::optional<std::string> SaveLoad::LastSaveError() { return S().lastSaveError; }

// Both conditions are needed because callers go on to take the record from SavedGame.
bool SaveLoad::HasUnsavedRecord() { return S().unsaved && SavedGame.has_value(); }

// Also drops the overwrite protection and any record not yet written.
void SaveLoad::Reset() {
    SavedGame.reset();
    S() = State{};
}

}  // namespace game
