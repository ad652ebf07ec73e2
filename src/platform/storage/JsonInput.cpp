/*
 * Parses untrusted JSON text through a SAX handler that checks each event before nlohmann's DOM
 * builder stores it. A stack of frames, one for each open array or object, gives both the nesting
 * depth and the path named in errors. The first refusal is kept in the handler, stops the parse,
 * and is thrown by ParseJsonInput. The number helpers then narrow parsed values to float or int
 * and return nothing where the value would not fit.
 */
#include "platform/storage/JsonInput.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the document with nlohmann's own DOM builder while it keeps the path to the current value
// and counts the nesting. Returning false stops the parse at once.
class LimitedSax {
public:
    // The builder's own exceptions are off (false), so errors are reported through error_ alone.
    LimitedSax(Json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

    bool null() { return Done(dom_.null()); }
    bool boolean(bool v) { return Done(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return Done(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Done(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Done(dom_.number_float(v, s)); }
    bool string(Json::string_t& v) { return Done(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return Done(dom_.binary(v)); }

    // Enter runs first, so a container that is too deep never reaches the builder.
    bool start_object(std::size_t n) { return Enter(false) && dom_.start_object(n); }
    bool key(Json::string_t& k) {
        // Kept until the next key of this object, so an error inside the value names it in the
        // path.
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return Leave(dom_.end_object()); }
    bool start_array(std::size_t n) { return Enter(true) && dom_.start_array(n); }
    bool end_array() { return Leave(dom_.end_array()); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // nlohmann passes out_of_range here for a number such as 1e999; in {"a":[5,1e999]} the 5
        // has moved the index on, so the path reads "$.a[1]".
        if constexpr (std::is_same_v<Exception, Json::out_of_range>) {
            error_ = JsonInputError(JsonInputError::Kind::OutOfRange, Path(), position,
                                    Path() + ": a number beyond the range of numbers (" + Clip(token) + ")", Clip(token));
        } else {
            error_ = JsonInputError(JsonInputError::Kind::Syntax, Path(), position, e.what());
        }
        return false;
    }

    const JsonInputError& error() const { return error_; }

private:
    struct Frame {
        bool array;
        std::size_t index = 0;
        std::string key;
    };

    bool Enter(bool array) {
        // Only containers count, not the scalars in them. With maxDepth 2, "[[1]]" passes and the
        // third bracket of "[[[" is refused at "$[0][0]".
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            error_ = JsonInputError(JsonInputError::Kind::TooDeep, Path(), 0,
                                    Path() + ": nested deeper than " + std::to_string(maxDepth_) + " levels");
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Leave(bool ok) {
        // The frame goes first, so that Done advances the array around the closed container and
        // not the container itself.
        frames_.pop_back();
        return Done(ok);
    }
    // A value (or a whole container) is complete: the enclosing array moves on to its next index.
    bool Done(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }

    std::string Path() const {
        std::string p = "$";
        for (const Frame& f : frames_) p += f.array ? "[" + std::to_string(f.index) + "]" : "." + Clip(f.key);
        return p;
    }
    // Text of up to 40 bytes stays whole; longer text becomes 37 bytes and three dots, 40 again.
    static std::string Clip(const std::string& s) { return s.size() > 40 ? s.substr(0, 37) + "..." : s; }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    std::vector<Frame> frames_;
    JsonInputError error_{JsonInputError::Kind::Syntax, "$", 0, "not JSON"};
};

}  // namespace

Json ParseJsonInput(std::string_view text, int maxDepth) {
    Json root;
    LimitedSax sax(root, maxDepth);
    // The whole text must be one document: anything but white space after it is a syntax error.
    if (!Json::sax_parse(text, &sax)) throw sax.error();
    return root;
}

}  // namespace engine

namespace engine {

std::optional<float> JsonFloat(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The check is made in double, before the cast, because converting a double beyond float's
    // range is undefined. 1e39 is refused; 0.1 passes and is rounded to the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> JsonInt32(const nlohmann::json& v) {
    // Unsigned values are tested apart: read as int64, 18446744073709551615 would turn into -1 and
    // pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    // A number written with a fraction or an exponent is stored as floating point, so even 5.0
    // gives nothing.
    if (!v.is_number_integer()) return std::nullopt;
    const auto i = v.get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
    return static_cast<int>(i);
}

}  // namespace engine
