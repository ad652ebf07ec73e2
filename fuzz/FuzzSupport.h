#pragma once
// What the file-reading fuzz targets share: a scratch directory made once per process (with the log
// silenced, as each input would log a refusal), the input written as a file, and the directory
// emptied again (a refused file is moved aside under a new name).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"

namespace fuzz {

inline std::string ScratchDir(const char* name) {
    std::string pattern = std::string("/tmp/ragfall-fuzz-") + name + "-XXXXXX";
    std::string dir = mkdtemp(pattern.data());
    engine::Log::SetSink([](const std::string&) {});
    return dir;
}

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void Empty(const std::string& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
}

}  // namespace fuzz
