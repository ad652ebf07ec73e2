#pragma once
// A floating skin piece of a bonus level: faces the player, and is collected (provisionally owned,
// reported to the board) when a body part of the character touches it.
#include "platform/engine/Component.h"
#include "save/PartInfo.h"

namespace game {

class SkinCollectUI;

class CollectablePart : public engine::Behaviour<CollectablePart> {
public:
    static constexpr const char* kTypeName = "CollectablePart";

    // Remembers the piece and its board; a piece the player owns already is taken away.
    void SetupPart(int skinID, int partID, SkinCollectUI* setUI);

    const PartInfo& Part() const { return _partInfo; }
    bool Owned() const { return _owned; }
    bool Collected() const { return _collected; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_skinCollectUI", _skinCollectUI);
        f("skinIndex", _partInfo.skinIndex);
        f("partIndex", _partInfo.partIndex);
    }

private:
    engine::Ref<SkinCollectUI> _skinCollectUI;
    PartInfo _partInfo;
    bool _owned = false;
    bool _collected = false;  // several body parts may enter in one step: collect once
};

}  // namespace game
