#pragma once
// A list of parameterless listeners, as a button's onClick:
//   button.onClick.AddListener([this] { ChangeSetting(); });
// Listeners are added at run time; a cloned component starts with none (they would call the original).
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

class UIEvent {
public:
    using Listener = std::function<void()>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    int AddListener(Listener listener) {
        listeners_.push_back({next_, std::move(listener)});
        return next_++;
    }
    void RemoveListener(int id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == id; }),
                         listeners_.end());
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Calls every listener in the order added; a listener may add or remove listeners.
    void Invoke() {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.call) e.call();
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

}  // namespace engine
