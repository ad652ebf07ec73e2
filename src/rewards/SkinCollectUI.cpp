/*
 * Lights the background of a skin and sends an icon towards it for each collected part. SetSkin
 * has to come before CollectPart, which uses the stored id to find both the sprite and the target.
 * The board switches itself off once the finish panel is active.
 */
#include "rewards/SkinCollectUI.h"

#include "flow/UI.h"
#include "rewards/FinishPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweens.h"
#include "rewards/Widgets.h"
#include "shop/Shop.h"

namespace game {

void SkinCollectUI::SetSkin(int id) {
    _skinID = id;
    const int bg = id - 1;
    if (bg >= 0 && bg < static_cast<int>(_skinBGs.size())) {
        if (_skinBGs[static_cast<std::size_t>(bg)]) _skinBGs[static_cast<std::size_t>(bg)]->SetActive(true);
    } else {
        engine::Log::Debug("Try to out of range of array");
    }
}

void SkinCollectUI::CollectPart(int partID) {
    if (!_partPrefab) {
        engine::Log::Warn("SkinCollectUI: no icon template");
        return;
    }
    const engine::Transform* parent = transform().parent();
    const engine::Vector3 from = parent ? parent->position() : transform().position();
    engine::GameObject& icon = engine::Instantiate(*_partPrefab, from, engine::math::Identity(), &transform());
    _icons.emplace_back(&icon);
    std::string sprite;
    Shop* catalogue = Shop::Find();
    const int count = catalogue ? catalogue->Count() : 0;
    // The catalogue is indexed by the id itself, the backgrounds by id - 1: skin 3 reads
    // SkinParts()[3] and _skinBGs[2]. Id 0 has no background, so its icon gets neither sprite nor
    // flight.
    if (_skinID > 0 && _skinID < count && _skinID - 1 < static_cast<int>(_skinBGs.size())) {
        sprite = catalogue->SkinParts()[static_cast<std::size_t>(_skinID)].GetPartByIndex(partID).sprite;
        widgets::SetSprite(&icon, sprite);
        if (engine::GameObject* bg = _skinBGs[static_cast<std::size_t>(_skinID - 1)].get())
            engine::Tweens::Move(icon.transform(), bg->transform().position(), 0.5f);
    }
    // Pushed even when no sprite was looked up, so entry n here belongs to entry n of _icons.
    _iconSprites.push_back(sprite);
}

void SkinCollectUI::LateUpdate() {
    UI* ui = UI::Instance.get();
    FinishPanel* finish = ui ? ui->FinishPanel() : nullptr;
    if (finish && finish->gameObject().activeInHierarchy()) gameObject().SetActive(false);
}

}  // namespace game
