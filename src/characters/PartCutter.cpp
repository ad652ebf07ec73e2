#include "characters/PartCutter.h"

#include "characters/CuttablePart.h"
#include "characters/Human.h"
#include "characters/PartOfBody.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void PartCutter::OnTriggerExit(engine::Collider& other) {
    // 1-2. Only marked parts are cut, and each marker serves once.
    engine::GameObject& o = other.gameObject();
    CuttablePart* marker = CuttablePart::On(o);
    if (!marker) return;
    const auto& connected = marker->ConnectedParts();
    marker->SetEnabled(false);
    // 3. Cut the part itself.
    if (auto* part = o.GetComponent<PartOfBody>()) part->CutCurrentPart();
    // 4. And the parts cut together with it.
    for (auto& c : connected) {
        engine::GameObject* extra = c.get();
        if (!extra) continue;
        if (auto* part = extra->GetComponent<PartOfBody>()) part->CutCurrentPart();
        if (CuttablePart* m = CuttablePart::On(*extra)) m->SetEnabled(false);
    }
    // 5. A hit effect at the cut, carried by the character who holds the blade.
    if (!_hitEffect) return;
    Prepare();
    engine::GameObject* effect = _effects.Take();
    if (!effect) return;
    _effects.Return(*effect);  // handed out in turn: the oldest cut's copy plays again
    Human* holder = GetComponentInParent<Human>();
    effect->transform().SetParent(holder ? &holder->transform() : nullptr, false);
    effect->transform().SetPositionAndRotation(o.transform().position(), _hitEffect->transform().rotation());
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void PartCutter::Prepare() {
    engine::ParticleSystem* templ = _hitEffect.get();
    if (!templ || _effects.made() > 0) return;
    _effects.Fill(templ->gameObject(), kEffectCopies, &transform(),
                  [](engine::GameObject& copy) { copy.SetActive(false); });
}

void PartCutter::OnDestroy() {
    // Copies moved to the holder would outlive the blade.
    for (int i = 0; i < _effects.made(); ++i)
        if (engine::GameObject* copy = _effects.Copy(i)) engine::Destroy(*copy);
    _effects.Clear();
}

}  // namespace game
