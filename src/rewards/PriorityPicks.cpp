/*
 * Keeps the parts that tie for the highest priority offered and draws one at random: priorities 1,
 * 3, 3, 2 leave the two parts of priority 3.
 */
#include "rewards/PriorityPicks.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace game {

void PriorityPicks::Offer(PartInfo part, int priority) {
    // The first part enters whatever its priority, even with _skipNonPositive set.
    if (_list.empty()) {
        _list.push_back(part);
        _first = priority;
        return;
    }
    if (_skipNonPositive && priority <= 0) return;
    const bool higher = priority > _first;
    engine::Log::Debug(priority, " > ", _first, " ", higher ? "True" : "False");
    if (higher) {
        _list.assign(1, part);
        _first = priority;
    } else if (priority == _first) {
        _list.push_back(part);
    }
}

PartInfo PriorityPicks::Draw() const {
    return _list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_list.size())))];
}

}  // namespace game
