/*
 * Keeps handlers in the order they subscribed and calls them from a copy of the list.
 */
#include "platform/services/Notification.h"

#include <algorithm>

namespace engine {

Notification::Id Notification::Subscribe(std::function<void()> handler) {
    // 0 means not subscribed; real ids start at 1.
    if (!handler) return 0;
    Id id = next_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void Notification::Unsubscribe(Id id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](auto& h) { return h.first == id; }),
                    handlers_.end());
}

void Notification::Raise() {
    auto snapshot = handlers_;  // those subscribed now; a handler may change the list
    for (auto& [id, handler] : snapshot) {
        // Looked up in the live list before each call, since an earlier handler may have removed
        // this one.
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [id = id](auto& h) { return h.first == id; });
        if (still) handler();
    }
}

}  // namespace engine
