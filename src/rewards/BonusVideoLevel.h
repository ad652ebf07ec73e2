#pragma once
// The fixed variant of the bonus set-up for a scene built around one skin: skin 7's pieces in a
// fixed order at the places' own rotations. It leaves the bonus skin counter alone and registers
// no bonus level instance.
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class SkinCollectUI;

class BonusVideoLevel : public engine::Behaviour<BonusVideoLevel> {
public:
    static constexpr const char* kTypeName = "BonusVideoLevel";
    static constexpr int kSkinId = 7;
    static const std::vector<int>& PieceOrder();  // 8, 1, 2, 4, 5, 7, 0, 9, 10, 12, 13

    engine::Ref<engine::GameObject> _bodyUI;
    engine::Ref<engine::GameObject> _armorUI;
    engine::Ref<engine::GameObject> _collectUI;
    engine::Ref<engine::GameObject> _effectPS;
    engine::Ref<SkinCollectUI> _skinCollectUI;
    std::vector<engine::Ref<engine::Transform>> _skinPoints;

    const std::vector<engine::Ref<engine::GameObject>>& Pieces() const { return _pieces; }

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::vector<engine::Ref<engine::GameObject>> _pieces;
};

}  // namespace game
