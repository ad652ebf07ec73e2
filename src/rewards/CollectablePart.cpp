/*
 * Takes a piece from set-up to pick-up: SetupPart removes it or ties it to its board, Update keeps
 * it turned to the player, and the first valid touch reports it and destroys it.
 */
#include "rewards/CollectablePart.h"

#include "audio_fx/AudioManager.h"
#include "characters/Player.h"
#include "characters/PartOfBody.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "rewards/SkinCollectUI.h"
#include "save/LoaderData.h"

namespace game {

void CollectablePart::SetupPart(int skinID, int partID, SkinCollectUI* setUI) {
    LoaderData* store = LoaderData::Instance.get();
    // Without a store the piece counts as not owned and stays.
    _owned = store && store->IsSkinOpen(skinID, partID);
    if (_owned) engine::Destroy(gameObject());
    _skinCollectUI = setUI;
    _partInfo = {skinID, partID};
}

void CollectablePart::Update() {
    if (General::Instance && General::Instance->Player)
        transform().LookAt(General::Instance->Player->transform().position());
}

void CollectablePart::OnTriggerEnter(engine::Collider& other) {
    // The _owned test also stops a touch that arrives before a piece removed by SetupPart is gone.
    if (_collected || _owned || !other.gameObject().GetComponent<PartOfBody>()) return;
    // Set ahead of the calls below, so a further touch returns at the guard.
    _collected = true;
    if (_skinCollectUI) _skinCollectUI->CollectPart(_partInfo.partIndex);
    if (AudioManager::Instance) AudioManager::Instance->Play(AudioManager::SoundTypes::SkinPickUp);
    if (General::Instance) General::Instance->PlayVibration();
    if (LoaderData::Instance) LoaderData::Instance->OpenBonusSkin(_partInfo.skinIndex, _partInfo.partIndex);
    engine::Destroy(gameObject());
}

}  // namespace game
