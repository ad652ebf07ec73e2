/*
 * Start advances the saved skin counter, shuffles the part indexes, switches the display to the
 * board and then places one part per point. The counter has to be updated before the skin id is
 * read from it, and the board and the pieces both use that id. ShowBoard and PlacePiece are static
 * and work only on their arguments and the shop catalogue, so BonusVideoLevel uses them too.
 */
#include "rewards/BonusLevel.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/SphereCollider.h"
#include "rewards/CollectablePart.h"
#include "rewards/EulerRotater.h"
#include "rewards/SkinCollectUI.h"
#include "save/LoaderData.h"
#include "save/SkinName.h"
#include "shop/Shop.h"

namespace game {

namespace {
constexpr int kDefaultLayer = 0;  // the layer named "Default"
}

// Must hold exactly kPieceCount entries, because the shuffle in Start picks its swap positions
// from that constant.
const std::vector<int>& BonusLevel::PieceIndexes() {
    static const std::vector<int> indexes{0, 1, 2, 4, 5, 7, 8, 9, 10, 12, 13};
    return indexes;
}

int BonusLevel::NextBonusSkin(int bonusSkin, int level, int skinCount) {
    // The skin offered is the counter + 1, so the counter stops one short of the last skin index;
    // beyond it a bonus level would ask for a skin that does not exist.
    const int last = std::max(0, skinCount - 2);
    // With 10 skins last is 8, so the highest skin offered is 9. Below level 4 the counter does
    // not advance.
    if (level >= 4) bonusSkin = std::min(bonusSkin + 1, last);
    // Counter 0 at level 5 becomes 1, and 1 * 5 >= 5 resets it to 0; at level 6 the 1 stays.
    // Counter 1 becomes 2 and stays only from level 11 on.
    if (bonusSkin * 5 >= level) bonusSkin = 0;
    return bonusSkin;
}

void BonusLevel::ShowBoard(engine::GameObject* bodyUI, engine::GameObject* armorUI, engine::GameObject* collectUI,
                           SkinCollectUI* board, int skinId) {
    if (bodyUI) bodyUI->SetActive(false);
    if (armorUI) armorUI->SetActive(false);
    if (collectUI) collectUI->SetActive(true);
    if (board) board->SetSkin(skinId);
}

engine::GameObject* BonusLevel::PlacePiece(int skinId, int partIndex, const engine::Transform& place,
                                           bool usePlaceRotation, engine::GameObject* effect, SkinCollectUI* board,
                                           bool defaultLayer) {
    Shop* catalogue = Shop::Find();
    // A missing catalogue, skin or model all end in the same warning and a null result.
    const SkinParts* record = catalogue ? catalogue->Skin(skinId) : nullptr;
    engine::GameObject* prefab = record ? record->GetPartByIndex(partIndex).prefab.get() : nullptr;
    if (!prefab) {
        engine::Log::Warn("BonusLevel: no model for part ", partIndex, " of skin ", skinId);
        return nullptr;
    }
    const engine::Quaternion rotation = usePlaceRotation ? place.rotation() : engine::math::Identity();
    engine::GameObject& piece = engine::Instantiate(*prefab, place.position(), rotation);
    piece.transform().SetLocalScale({50, 50, 50});
    auto& trigger = piece.AddComponent<engine::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetRadius(0.02f);
    auto& collectable = piece.AddComponent<CollectablePart>();
    collectable.SetupPart(skinId, partIndex, board);
    // Can only be asked after SetupPart, which is given the skin and part. The effect and layer
    // steps are skipped for such a piece.
    if (collectable.Owned()) return nullptr;  // already the player's: SetupPart took it away
    if (auto* rotater = piece.GetComponent<EulerRotater>()) rotater->SetSpeed({0, 50, 0});
    if (effect) {
        engine::GameObject& fx = engine::Instantiate(*effect, &piece.transform());
        // The effect hangs below a piece scaled by 50, so 0.02 brings it back to a scale of 1.
        fx.transform().SetLocalScale({0.02f, 0.02f, 0.02f});
    }
    // Comes after the effect is attached, so the effect's root gets the layer as well. The loop
    // covers direct children only.
    if (defaultLayer) {
        piece.SetLayer(kDefaultLayer);
        for (engine::Transform* child : piece.transform().children()) child->gameObject().SetLayer(kDefaultLayer);
    }
    return &piece;
}

void BonusLevel::Start() {
    LoaderData* store = LoaderData::Instance.get();
    Shop* catalogue = Shop::Find();
    // 1. and 4. The board replaces the break counter; chosen below.
    // 2. The skin of this bonus level.
    const int skinCount = catalogue ? catalogue->Count() : kSkinCount;
    // The new counter goes into the save and is read back on the next line. Without a save the
    // counter counts as 0 and skin 1 is offered.
    if (store) store->SetBonusSkin(NextBonusSkin(store->BonusSkin(), store->Level(), skinCount));
    _skinId = (store ? store->BonusSkin() : 0) + 1;
    // 3. The pieces in a random order.
    std::vector<int> order = PieceIndexes();
    // Swapping only reorders the list, so no part can turn up at two places.
    for (std::size_t i = 0; i < order.size(); ++i)
        std::swap(order[i], order[static_cast<std::size_t>(engine::Random::Range(0, kPieceCount))]);
    SkinCollectUI* board = _collectUI ? _collectUI->GetComponent<SkinCollectUI>() : nullptr;
    // The board found on _collectUI is preferred; _skinCollectUI is the fallback.
    ShowBoard(_bodyUI.get(), _armorUI.get(), _collectUI.get(), board ? board : _skinCollectUI.get(), _skinId);
    // 5. One piece per place.
    if (_skinPoints.size() > order.size())
        engine::Log::Debug("BonusLevel: ", _skinPoints.size(), " places for ", order.size(), " pieces; the rest stay empty");
    _pieces.clear();
    for (std::size_t i = 0; i < _skinPoints.size() && i < order.size(); ++i) {
        // An unset place uses up its part and adds no entry to _pieces, whereas an owned part or a
        // missing model adds a null one.
        if (!_skinPoints[i]) continue;
        _pieces.emplace_back(
            PlacePiece(_skinId, order[i], *_skinPoints[i], false, _effectPS.get(), _skinCollectUI.get(), true));
    }
}

// Visits the references under their names. _skinId and _pieces are left out, since Start works
// them out.
void BonusLevel::Fields(engine::FieldVisitor& f) {
    f("_bodyUI", _bodyUI);
    f("_armorUI", _armorUI);
    f("_collectUI", _collectUI);
    f("_effectPS", _effectPS);
    f("_skinCollectUI", _skinCollectUI);
    f("_skinPoints", _skinPoints);
}

}  // namespace game
