// The level file reader on arbitrary text: refused with a message, or read into checked values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/levels/LevelFile.h"

namespace {

void CheckFinite(const engine::Vector3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::LevelFile level;
    std::string error;
    if (!content::ParseLevelFile(text, "fuzz.json", level, &error)) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    // Whatever was accepted is finite: nothing a level is built from may be infinite or NaN.
    CheckFinite(level.launchPosition);
    CheckFinite(level.playerSpawn);
    if (!std::isfinite(level.finishHeight) || !std::isfinite(level.launchRadius)) std::abort();
    for (const auto& p : level.course) {
        CheckFinite(p.position);
        CheckFinite(p.euler);
        CheckFinite(p.size);
        if (!std::isfinite(p.radius) || !std::isfinite(p.rotationSpeed) || !std::isfinite(p.mass)) std::abort();
    }
    for (const auto& v : level.enemySpawns) CheckFinite(v);
    for (const auto& v : level.bonusSkinPoints) CheckFinite(v);
    return 0;
}
