#pragma once
// The skin shop, a full-screen panel of the level scene: browse the skins (arrows, icons, a swipe),
// see the pieces of the skin in view with their price or state, buy a piece with coins and wear it,
// with a turning preview of the player in the current selection. The panel also carries the skin
// catalogue (SkinParts) that the reward screens and the bonus level read, and the skin lock rule.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/SkinParts.h"
#include "shop/SwipeBrowse.h"

namespace game {

class PartOnShop;

class Shop : public engine::Behaviour<Shop> {
public:
    static constexpr const char* kTypeName = "Shop";

    // Settings.
    engine::Ref<engine::Text> _moneyText;
    std::vector<game::SkinParts> _prices;  // the catalogue: entry i is the record of skin index i
    std::vector<engine::Ref<PartOnShop>> _parts;
    engine::Ref<engine::Transform> _persShowPoint;  // where the preview stands (a 3D point on the screen)
    float _persScale = 0.1f;
    std::vector<engine::Ref<engine::RectTransform>> _skinsIcons;  // first child of each: its lock badge
    engine::Ref<engine::GameObject> _lockPanel;
    engine::Ref<engine::Text> _lockPanelLevelText;

    // The catalogue.
    const std::vector<game::SkinParts>& SkinParts() const { return _prices; }
    int Count() const { return static_cast<int>(_prices.size()); }
    // The record of a skin, or null for an index outside the catalogue.
    const game::SkinParts* Skin(int index) const;
    // A skin is locked while it is incomplete and Level / 5 < index - 1: skins 0 and 1 never lock,
    // skin i unlocks at level 5 * (i - 1), a skin whose pieces are all owned never locks.
    static bool IsSkinLock(int index);
    // The shop of the loaded scene (the UI controller's, else any, even inactive), or null.
    static Shop* Find();

    // Actions.
    void Open();
    void SeeSkin(int index);
    void NextSkin(int direction);
    void SelectSkinPart(int indexPart);
    void Back();
    // Makes what browsing shows now, at the level's load, once the player is dressed: the preview
    // and every piece button's models, hidden.
    void PrepareAhead();

    int SeenSkin() const { return _seeSkin; }
    engine::GameObject* Preview() const { return _instatePers.get(); }
    int IconCount() const { return static_cast<int>(_skinsIcons.size()); }
    // Presses refused for want of coins (each one flashes the balance).
    int Refusals() const { return _refusals; }

    void Update() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetSeeSkin(int index);
    void UpdateUI();
    void PutLocks();
    void RefleshPartsButtons();
    void UpdateShowSkin();
    void SelectSkinPartOnData(int indexPart);
    // A still copy of `parts`' character standing at `at`, drawn over the panel.
    engine::GameObject& MakeStillCopy(engine::GameObject& parts, const engine::Vector3& at) const;

    int _seeSkin = 0;
    engine::Ref<engine::GameObject> _instatePers;  // the preview in view, null while closed
    engine::Ref<engine::GameObject> _stillCopy;    // the kept preview, posed and dressed anew each time
    SwipeBrowse _swipe;
    int _refusals = 0;
};

}  // namespace game
