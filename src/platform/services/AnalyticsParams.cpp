/*
 * Stores event parameters in a flat list searched from the front, which keeps their order and
 * suits short lists, and turns single values into text.
 */
#include "platform/services/AnalyticsParams.h"

#include <charconv>

namespace engine {

std::string AnalyticsValue::ToString() const {
    struct Text {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buf[32];
            // No terminator is written, so the string is built from the end pointer.
            auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back the same
            return std::string(buf, r.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Text{}, v_);
}

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
    // Going through Set keeps keys unique: a repeated key keeps its first position and takes the
    // last value.
    for (const auto& e : entries) Set(e.first, e.second);
}

AnalyticsParams& AnalyticsParams::Set(const std::string& key, AnalyticsValue value) {
    for (auto& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return *this;
        }
    entries_.emplace_back(key, std::move(value));
    return *this;
}

// The pointer is null for an unknown key, and adding keys or clearing may invalidate it.
const AnalyticsValue* AnalyticsParams::Find(const std::string& key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

}  // namespace engine
