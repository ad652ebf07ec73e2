#pragma once
// One body part's button in the skin shop: the piece of the skin in view as a small model, its
// price while it is not owned, "WEAR" once owned, "USED" while worn. A press buys (if needed) and
// wears it through the shop among its parents.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "save/SkinParts.h"

namespace game {

class PartOnShop : public engine::Behaviour<PartOnShop> {
public:
    static constexpr const char* kTypeName = "PartOnShop";
    // The largest vertical half-height of a piece model on its button, in world units.
    static constexpr float _optimalExtendY = 0.08324377f;

    // Settings.
    int _partIndex = 0;
    engine::Ref<engine::Transform> _modelPoint;  // where the piece's model stands (a 3D point on the screen)
    float _modelScale = 1;                       // the model's uniform scale before it is fitted
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _status;
    engine::SpritePtr _selectedSprite, _defaultSprite;

    void OnClick();
    void Refresh(int skinIndex, const SkinParts& skinParts);

    engine::GameObject* Model() const { return _instateModel.get(); }

    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::GameObject> _instateModel;
    bool _bound = false;
};

}  // namespace game
