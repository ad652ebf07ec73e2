#pragma once
// The candidates of the highest priority among skin parts offered one by one, as the reward screens
// pick the next part to offer: the first starts the list, a higher priority replaces it, an equal one
// joins it. Each comparison goes to the log as "{candidate} > {first} {True|False}".
#include <vector>

#include "save/PartInfo.h"

namespace game {

class PriorityPicks {
public:
    // With `skipNonPositive`, a priority of 0 or less never joins a list that has begun.
    explicit PriorityPicks(bool skipNonPositive = false) : _skipNonPositive(skipNonPositive) {}

    void Offer(PartInfo part, int priority);
    // Starts again, keeping the list's room; Reserve makes room for `n`.
    void Clear() { _list.clear(), _first = 0; }
    void Reserve(std::size_t n) { _list.reserve(n); }
    const std::vector<PartInfo>& List() const { return _list; }
    // One of the list, drawn uniformly; only for a list that is not empty.
    PartInfo Draw() const;

private:
    bool _skipNonPositive;
    std::vector<PartInfo> _list;
    int _first = 0;
};

}  // namespace game
