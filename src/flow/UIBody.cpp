#include "flow/UIBody.h"

namespace game {

void UIBody::BreakPart(int index) {
    (void)index;
    --_count;
}

void UIBody::ResetParts() { _count = _maxCount; }

}  // namespace game
