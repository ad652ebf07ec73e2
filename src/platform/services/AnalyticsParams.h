#pragma once
// The parameters of an analytics event: unique keys with int, float, text or bool values, kept in
// the order they were set (the order the event is logged and written in).
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class AnalyticsValue {
public:
    using Variant = std::variant<int, float, std::string, bool>;

    template <std::integral I>
        requires(!std::same_as<I, bool>)
    AnalyticsValue(I v) : v_(static_cast<int>(v)) {}
    AnalyticsValue(float v) : v_(v) {}
    AnalyticsValue(double v) : v_(static_cast<float>(v)) {}
    AnalyticsValue(bool v) : v_(v) {}
    AnalyticsValue(const char* v) : v_(std::string(v ? v : "")) {}
    AnalyticsValue(std::string v) : v_(std::move(v)) {}

    const Variant& value() const { return v_; }
    // As the game's log text shows it: 12, 0.5, win, true.
    std::string ToString() const;
    bool operator==(const AnalyticsValue&) const = default;

private:
    Variant v_;
};

class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place; a new key goes last.
    AnalyticsParams& Set(const std::string& key, AnalyticsValue value);
    const AnalyticsValue* Find(const std::string& key) const;
    // Forgets every entry and keeps the room, so parameters refilled each time allocate nothing
    // (keys and texts within the strings' own room).
    void Clear() { entries_.clear(); }
    void Reserve(std::size_t count) { entries_.reserve(count); }

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool operator==(const AnalyticsParams&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
