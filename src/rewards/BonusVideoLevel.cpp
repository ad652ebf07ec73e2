/*
 * Sets up a bonus level with a fixed skin and a fixed order of parts, using BonusLevel's static
 * helpers for the board and the pieces. Nothing is shuffled and the saved skin counter is neither
 * read nor advanced.
 */
#include "rewards/BonusVideoLevel.h"

#include "platform/engine/Log.h"
#include "rewards/BonusLevel.h"
#include "rewards/SkinCollectUI.h"

namespace game {

// The same eleven parts as BonusLevel::PieceIndexes, with 0 and 8 trading places.
const std::vector<int>& BonusVideoLevel::PieceOrder() {
    static const std::vector<int> order{8, 1, 2, 4, 5, 7, 0, 9, 10, 12, 13};
    return order;
}

void BonusVideoLevel::Start() {
    SkinCollectUI* board = _collectUI ? _collectUI->GetComponent<SkinCollectUI>() : nullptr;
    BonusLevel::ShowBoard(_bodyUI.get(), _armorUI.get(), _collectUI.get(), board ? board : _skinCollectUI.get(),
                          kSkinId);
    const auto& order = PieceOrder();
    if (_skinPoints.size() > order.size())
        engine::Log::Debug("BonusVideoLevel: ", _skinPoints.size(), " places for ", order.size(), " pieces; the rest stay empty");
    _pieces.clear();
    for (std::size_t i = 0; i < _skinPoints.size() && i < order.size(); ++i) {
        if (!_skinPoints[i]) continue;
        // Unlike BonusLevel, pieces take the rotation of their place and keep their own layers.
        _pieces.emplace_back(BonusLevel::PlacePiece(kSkinId, order[i], *_skinPoints[i], true, _effectPS.get(),
                                                    _skinCollectUI.get(), false));
    }
}

void BonusVideoLevel::Fields(engine::FieldVisitor& f) {
    f("_bodyUI", _bodyUI);
    f("_armorUI", _armorUI);
    f("_collectUI", _collectUI);
    f("_effectPS", _effectPS);
    f("_skinCollectUI", _skinCollectUI);
    f("_skinPoints", _skinPoints);
}

}  // namespace game
