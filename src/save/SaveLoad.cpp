#include "save/SaveLoad.h"

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "save/GameDataCodec.h"

namespace game {

namespace {

// Saves keep the library name of the file they replace, so a rewritten file differs only in its values.
std::string& Library() {
    static std::string library = GameDataCodec::kDefaultLibrary;
    return library;
}

// An unreadable save that could not be moved aside must never be overwritten.
std::optional<std::string>& Protected() {
    static std::optional<std::string> path;
    return path;
}

}  // namespace

std::string SaveLoad::Path() { return engine::Paths::persistentDataPath() + FILENAME; }

bool SaveLoad::Existst() { return engine::Files::Exists(Path()); }

bool SaveLoad::Load() {
    const std::string path = Path();
    if (!engine::Files::Exists(path)) {
        engine::Log::Debug("Dosn't found: ", path);
        return false;
    }
    std::string problem;
    if (auto bytes = engine::Files::ReadAllBytes(path, &problem)) {
        try {
            std::string library;
            SavedGame = GameDataCodec::Read(*bytes, &library);
            Library() = library;
            if (Protected() == path) Protected().reset();
            engine::Log::Debug("Loaded: ", path);
            return true;
        } catch (const SaveFormatError& e) {
            problem = e.what();
        }
    }
    if (auto aside = engine::Files::MoveAside(path)) {
        if (Protected() == path) Protected().reset();
        engine::Log::Warn("Save file ", path, " is unreadable (", problem, "); kept as ", *aside);
    } else {
        Protected() = path;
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
    const std::string path = Path();
    if (Protected() == path) {
        engine::Log::Error("Not saving: ", path, " holds an unreadable save that could not be moved aside");
        return false;
    }
    engine::Paths::EnsureDirectory(engine::Paths::persistentDataPath());
    if (!engine::Files::WriteAtomic(path, GameDataCodec::Write(data, Library()))) return false;
    engine::Log::Debug("Saved: ", path);
    return true;
}

}  // namespace game
