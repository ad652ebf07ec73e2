// The legacy data.json import through the component that reads it: refused files give the
// configured record (and are moved aside), readable ones a record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/storage/Paths.h"
#include "save/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        std::string d = fuzz::ScratchDir("legacy");
        engine::Paths::SetDataPath(d);
        return d;
    }();
    fuzz::WriteInput(game::Data::FilePath(), data, size);
    game::Data legacy;
    legacy.GetOldData();
    fuzz::Empty(dir);
    return 0;
}
