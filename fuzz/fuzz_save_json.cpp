// The JSON that `ragfall save write` reads, strictly: refused with a JsonInputError or a
// GameDataJsonError, or turned into a record that encodes and prints again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/storage/JsonInput.h"
#include "save/GameDataCodec.h"
#include "save/GameDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        game::GameData d = game::GameDataJson::FromJson(engine::ParseJsonInput(text), game::GameDataJson::Mode::Strict);
        game::GameDataJson::ToJson(game::GameDataCodec::Read(game::GameDataCodec::Write(d))).dump();
    } catch (const engine::JsonInputError&) {
    } catch (const game::GameDataJsonError&) {
    }
    return 0;
}
