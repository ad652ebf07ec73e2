#pragma once
// Parsing JSON that comes from outside the program (level files, saves, preferences): nesting is
// limited, so no later recursive walk (dump, copy, comparison) can overflow the stack, and a
// number beyond double range is refused with the JSON path where it stands instead of escaping as
// an unexpected exception. The parse itself is iterative and linear in the text.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

class JsonInputError : public std::runtime_error {
public:
    enum class Kind {
        Syntax,      // not JSON; `byte` is where nlohmann's parser stopped
        TooDeep,     // more nested arrays and objects than allowed
        OutOfRange,  // a number that no double holds
    };
    JsonInputError(Kind kind, std::string path, std::size_t byte, const std::string& message, std::string found = "")
        : std::runtime_error(message), kind(kind), path(std::move(path)), byte(byte), found(std::move(found)) {}

    Kind kind;
    std::string path;   // "$" for the top, then ".key" and "[i]" steps ("$.course[3].position[1]")
    std::size_t byte;   // offset in the text (1-based as nlohmann counts it; 0 when unknown)
    std::string found;  // the refused number's text (shortened)
};

// Deep enough for every file the game writes or ships (a level file needs about six levels).
inline constexpr int kMaxJsonDepth = 64;

// The parsed document; throws JsonInputError. The message of a depth or range refusal starts with
// the JSON path ("$.a[2]: nested deeper than 64 levels").
nlohmann::json ParseJsonInput(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine

namespace engine {

// `v` as a float when it is a number that a float holds (finite, within ±FLT_MAX); else nothing.
std::optional<float> JsonFloat(const nlohmann::json& v);
// `v` as an int when it is a whole number within the 32-bit range; else nothing.
std::optional<int> JsonInt32(const nlohmann::json& v);

}  // namespace engine
