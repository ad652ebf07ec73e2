/*
 * Shows one part model at a time, reusing a hidden copy where it can. Prepare makes that copy;
 * Show compares its tree with the wanted prefab through SameMake and, on a match, overwrites its
 * settings through Dress. Otherwise Show instantiates the prefab. _shown refers either to the kept
 * copy or to a temporary one, and Hide tells them apart to choose between hiding and destroying.
 */
#include "rewards/ShownPartModel.h"

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "rewards/EulerRotater.h"
#include "rewards/WorldObjectToScreen.h"
#include "shop/Shop.h"

namespace game {

namespace {

// What a kept copy can be dressed in: the kinds whose settings are copied here.
bool Dressable(const engine::Component& c) {
    // typeid matches the exact class, so a type derived from one of these is refused: Dress would
    // not copy its additional settings. A kind added here needs its settings copied in Dress too.
    const std::type_info& t = typeid(c);
    return t == typeid(engine::Transform) || t == typeid(engine::MeshFilter) || t == typeid(engine::MeshRenderer) ||
           t == typeid(EulerRotater);
}

// `copy` has the make of `prefab`: the same tree and, object by object, the same dressable
// components in order (the copy's root may carry its pin after them).
bool SameMake(const engine::GameObject& prefab, const engine::GameObject& copy, bool root) {
    const auto& p = prefab.components();
    const auto& c = copy.components();
    // A prefab root with two components accepts a copy with two or three; below the root the
    // counts must be equal.
    if (c.size() < p.size() || c.size() > p.size() + (root ? 1 : 0)) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const engine::Component& made = *p[i];
        const engine::Component& kept = *c[i];
        if (!Dressable(made) || typeid(made) != typeid(kept)) return false;
    }
    if (c.size() > p.size()) {
        const engine::Component& extra = *c.back();
        if (typeid(extra) != typeid(WorldObjectToScreen)) return false;
    }
    const auto& pk = prefab.transform().children();
    const auto& ck = copy.transform().children();
    if (pk.size() != ck.size()) return false;
    for (std::size_t i = 0; i < pk.size(); ++i)
        if (!SameMake(pk[i]->gameObject(), ck[i]->gameObject(), false)) return false;
    return true;
}

// Gives `copy` (of the same make) what a new copy of `prefab` has; the root's place is the caller's.
void Dress(const engine::GameObject& prefab, engine::GameObject& copy, bool root) {
    // Relies on SameMake having passed: components and children are paired by index without
    // further checks, and the static casts trust the types to agree.
    const engine::Transform& from = prefab.transform();
    engine::Transform& to = copy.transform();
    // The root's active state is left alone as well, so that Show can switch the copy on after it
    // is dressed and placed.
    if (!root) {
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        if (copy.activeSelf() != prefab.activeSelf()) copy.SetActive(prefab.activeSelf());
    }
    // Needed for the root too, since a user of the model may have rescaled it:
    // SkinOfPartShowerPanel does so to fit the screen.
    to.SetLocalScale(from.localScale());
    copy.SetLayer(prefab.layer());
    const auto& p = prefab.components();
    const auto& c = copy.components();
    // Runs over the prefab's components, so a pin at the end of the copy's root is not touched.
    for (std::size_t i = 0; i < p.size(); ++i) {
        engine::Component& made = *c[i];
        if (auto* filter = dynamic_cast<const engine::MeshFilter*>(p[i].get())) {
            static_cast<engine::MeshFilter&>(made).mesh = filter->mesh;
        } else if (auto* r = dynamic_cast<const engine::MeshRenderer*>(p[i].get())) {
            auto& m = static_cast<engine::MeshRenderer&>(made);
            m.sharedMaterials = r->sharedMaterials;
            m.castShadows = r->castShadows;
            m.receiveShadows = r->receiveShadows;
            m.isStatic = r->isStatic;
            m.lodMesh = r->lodMesh;
            m.lodDistance = r->lodDistance;
            m.farLodMesh = r->farLodMesh;
            m.farLodDistance = r->farLodDistance;
            m.occluder = r->occluder;
        } else if (auto* spin = dynamic_cast<const EulerRotater*>(p[i].get())) {
            // Undoes a speed set during an earlier showing, such as the 120 about y from
            // SkinOfPartShowerPanel.
            static_cast<EulerRotater&>(made).SetSpeed(spin->Speed());
        }
        if (made.enabled() != p[i]->enabled()) made.SetEnabled(p[i]->enabled());
    }
    const auto& pk = from.children();
    const auto& ck = to.children();
    for (std::size_t i = 0; i < pk.size(); ++i) Dress(pk[i]->gameObject(), ck[i]->gameObject(), false);
}

// Searches the skins in order, looking at part 0 of each, and returns the first model found; null
// without a shop or when no skin has one.
const engine::GameObject* FirstPartModel() {
    const Shop* shop = Shop::Find();
    for (int s = 0; shop && s < shop->Count(); ++s)
        if (const engine::GameObject* prefab = shop->Skin(s)->GetPartByIndex(0).prefab.get()) return prefab;
    return nullptr;
}

}  // namespace

// Adds a pin only where there is none, so repeated calls on one model return the same component.
WorldObjectToScreen& ShownPartModel::Pin(engine::GameObject& model) {
    if (auto* pin = model.GetComponent<WorldObjectToScreen>()) return *pin;
    return model.AddComponent<WorldObjectToScreen>();
}

void ShownPartModel::Prepare(const engine::GameObject* like) {
    // A second call does nothing while the kept copy exists. If no model can be found, nothing is
    // kept and Show instantiates each time.
    if (_kept) return;
    if (!like) like = FirstPartModel();
    if (!like) return;
    engine::GameObject& copy = engine::Instantiate(*like);
    // Pinned now, so that showing this copy later adds no component.
    Pin(copy);
    copy.SetActive(false);
    _kept = &copy;
}

engine::GameObject& ShownPartModel::Show(const engine::GameObject& prefab, const engine::Vector3& at) {
    // Comes first because the kept copy may be the model on show; a temporary one is destroyed
    // here before _shown is replaced.
    Hide();
    engine::GameObject* kept = _kept.get();
    if (kept && SameMake(prefab, *kept, true)) {
        Dress(prefab, *kept, true);
        kept->transform().SetPositionAndRotation(at, engine::math::Identity());
        kept->SetActive(true);
        _shown = kept;
    } else {
        engine::GameObject& made = engine::Instantiate(prefab, at, engine::math::Identity());
        Pin(made);
        _shown = &made;
    }
    return *_shown;
}

void ShownPartModel::Hide() {
    engine::GameObject* shown = _shown.get();
    // Cleared before the model goes, so Shown never returns one on its way out and a second Hide
    // does nothing.
    _shown = nullptr;
    if (!shown) return;
    if (shown == _kept.get())
        shown->SetActive(false);
    else
        engine::Destroy(*shown);
}

}  // namespace game
