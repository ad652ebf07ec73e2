#pragma once
// One body part's button in the skin shop: the piece of the skin in view as a small model, its
// price while it is not owned, "WEAR" once owned, "USED" while worn. A press buys (if needed) and
// wears it through the shop among its parents.
#include <vector>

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
    // Makes this part's model of every skin in the catalogue now, hidden: browsing then shows
    // them and makes none.
    void Prepare(const std::vector<SkinParts>& catalogue);

    engine::GameObject* Model() const { return _instateModel.get(); }

    // The press is bound when it wakes (the shop wakes with the level), else as it starts.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The kept model of `prefab`, made now when there is none.
    engine::GameObject& ModelOf(engine::GameObject& prefab);
    void Bind();

    engine::Ref<engine::GameObject> _instateModel;
    bool _bound = false;
    // Models made for this button, hidden while not in view: _models[i] is a copy of _prefabs[i].
    std::vector<engine::Ref<engine::GameObject>> _prefabs, _models;
};

}  // namespace game
