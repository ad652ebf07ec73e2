#pragma once
// An array field of the save record that can also be null, as the save file allows. Game code uses it
// like a std::vector (a null array reads as empty); the null state survives a load and a save.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace game {

template <class T>
class SaveArray {
public:
    SaveArray() = default;  // null
    SaveArray(std::initializer_list<T> items) : items_(items), null_(false) {}
    explicit SaveArray(std::vector<T> items) : items_(std::move(items)), null_(false) {}
    SaveArray(std::size_t count, const T& value) : items_(count, value), null_(false) {}

    static SaveArray Null() { return {}; }
    static SaveArray Empty() { return SaveArray(std::vector<T>{}); }

    bool isNull() const { return null_; }
    void SetNull() {
        items_.clear();
        null_ = true;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // True when `index` names an element (false for negative indexes and for a null array).
    bool Contains(int index) const { return index >= 0 && static_cast<std::size_t>(index) < items_.size(); }

    decltype(auto) operator[](std::size_t i) { return items_[i]; }
    decltype(auto) operator[](std::size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void resize(std::size_t n, const T& value = T{}) {
        items_.resize(n, value);
        null_ = false;
    }
    void push_back(const T& v) {
        items_.push_back(v);
        null_ = false;
    }
    const std::vector<T>& items() const { return items_; }

    bool operator==(const SaveArray&) const = default;

private:
    std::vector<T> items_;
    bool null_ = true;
};

}  // namespace game
