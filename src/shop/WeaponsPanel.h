#pragma once
// The launch-tool chooser of the level scene, opened from the launch screen: browse the tools one at
// a time (arrows, icons, a swipe) while the tool in view stands beside the character; an owned tool
// is selected as soon as it is in view, an unowned one shows its price and is bought with coins once
// the level has unlocked it (tool i at level 4 * i).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "shop/SwipeBrowse.h"

namespace game {

class WeaponsPanel : public engine::Behaviour<WeaponsPanel> {
public:
    static constexpr const char* kTypeName = "WeaponsPanel";

    // Settings.
    engine::Ref<engine::Text> _moneyText;
    std::vector<engine::Ref<engine::RectTransform>> _weaponIcons;  // first child of each: its lock badge
    std::vector<int> _prices;                                      // coins per tool index
    engine::Ref<engine::Image> _weaponBackground;
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _status;
    engine::Ref<engine::GameObject> _closedPanel;
    engine::Ref<engine::Text> _openLevel;
    engine::SpritePtr _defaultSprite, _usedSprite;

    void Open();
    // Views tool `index`; on the tool already in view, buys (when it can) and selects it.
    void SeeSkin(int index);
    void NextSkin(int direction);
    void SelectWeapon();
    void Back();

    bool IsWeaponLock(int index) const;
    int SeenWeapon() const { return _seeWeapon; }
    int IconCount() const { return static_cast<int>(_weaponIcons.size()); }

    void Update() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void SetSeeWeapon(int index);
    void UpdateUI();
    void PutLocks();
    int PriceOf(int index) const;

    int _seeWeapon = 0;
    SwipeBrowse _swipe;
};

}  // namespace game
