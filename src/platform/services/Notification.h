#pragma once
// A parameterless notification with subscribe and unsubscribe by id. Handlers may subscribe and
// unsubscribe (themselves included) while it is being raised; one removed during a raise is not called.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Notification {
public:
    using Id = std::uint64_t;

    Id Subscribe(std::function<void()> handler);
    void Unsubscribe(Id id);
    void Raise();
    std::size_t listenerCount() const { return handlers_.size(); }

private:
    std::vector<std::pair<Id, std::function<void()>>> handlers_;
    Id next_ = 1;
};

}  // namespace engine
