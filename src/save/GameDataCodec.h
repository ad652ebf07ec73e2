#pragma once
// GameData in the save file's encoding: the .NET object graph of Saves.GameData with the value types
// Structs.Skin, Structs.SelectedSkin and Structs.PartInfo written inline.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "save/GameData.h"

namespace game {

// A save file that is not a readable GameData: the message says where and what was expected.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameDataCodec {
public:
    // The library name new save files record for their types.
    static constexpr const char* kDefaultLibrary = "Ragfall, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Writes records again and again: the object graph it builds, the graph writer's working room and
    // `out` are kept, so a save in play allocates nothing once a record of its size has been written.
    class Writer {
    public:
        Writer();
        ~Writer();
        Writer(Writer&&) noexcept;
        Writer& operator=(Writer&&) noexcept;
        void Write(const GameData& data, const std::string& library, std::string& out);

    private:
        struct Kept;
        std::unique_ptr<Kept> kept_;
    };

    static std::string Write(const GameData& data, const std::string& library = kDefaultLibrary);
    // Throws SaveFormatError. `library`, if given, receives the library name the file's types carry.
    static GameData Read(std::string_view bytes, std::string* library = nullptr);
};

}  // namespace game
