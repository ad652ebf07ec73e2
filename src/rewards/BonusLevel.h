#pragma once
// The set-up of a bonus level: swaps the break counter for the skin-collection board and hangs the
// pieces of one skin (cycled per bonus level) along the flight path. BonusLevel::Instance exists
// only while a bonus scene is loaded.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace game {

class SkinCollectUI;

class BonusLevel : public engine::Behaviour<BonusLevel, engine::SceneSingleton<BonusLevel>> {
public:
    static constexpr const char* kTypeName = "BonusLevel";

    // The pieces a bonus level offers: every part but the feet and hands, in index order.
    static constexpr int kPieceCount = 11;
    static const std::vector<int>& PieceIndexes();

    engine::Ref<engine::GameObject> _bodyUI;
    engine::Ref<engine::GameObject> _armorUI;
    engine::Ref<engine::GameObject> _collectUI;
    engine::Ref<engine::GameObject> _effectPS;  // template of the effect on every piece
    engine::Ref<SkinCollectUI> _skinCollectUI;
    std::vector<engine::Ref<engine::Transform>> _skinPoints;

    // The skin this level offers (after its first frame), 1..9.
    int SkinId() const { return _skinId; }
    // The pieces placed, by place (destroyed ones read null).
    const std::vector<engine::Ref<engine::GameObject>>& Pieces() const { return _pieces; }

    // The bonus skin counter after a bonus level at `level` with the counter at `bonusSkin`: one
    // skin further from level 4 on, back to the first whenever the next is beyond the levels
    // reached, never past the last skin of a catalogue of `skinCount` skins.
    static int NextBonusSkin(int bonusSkin, int level, int skinCount);

    // Hides the gameplay displays and shows the collection board set to `skinId`.
    static void ShowBoard(engine::GameObject* bodyUI, engine::GameObject* armorUI, engine::GameObject* collectUI,
                          SkinCollectUI* board, int skinId);
    // Places piece `partIndex` of `skinId` at `place` (null when owned, or without a model).
    static engine::GameObject* PlacePiece(int skinId, int partIndex, const engine::Transform& place,
                                          bool usePlaceRotation, engine::GameObject* effect, SkinCollectUI* board,
                                          bool defaultLayer);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int _skinId = 0;
    std::vector<engine::Ref<engine::GameObject>> _pieces;
};

}  // namespace game
