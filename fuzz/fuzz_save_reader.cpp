// The save file reader on arbitrary bytes: refuses with SaveFormatError or reads a record that the
// writer can write again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "save/GameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::string library;
        game::GameData d = game::GameDataCodec::Read(bytes, &library);
        game::GameDataCodec::Read(game::GameDataCodec::Write(d, library));
    } catch (const game::SaveFormatError&) {
    }
    return 0;
}
