/*
 * Shows one body part of the skin in view on its button and passes a press on to the parent shop.
 * Refresh swaps the 3D piece, then sets the button's sprite and its price or status label from the
 * loaded save data. Models come from ModelOf, made ahead by Prepare or on first sight, and are
 * afterwards switched on and off instead of being made again.
 */
#include "shop/PartOnShop.h"

#include <string>

#include "flow/CameraFollow.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"

namespace game {

namespace {

void SetLayerDeep(engine::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.transform().children()) SetLayerDeep(child->gameObject(), layer);
}

void Show(const engine::Ref<engine::Text>& label, bool on) {
    if (engine::Text* t = label.get()) t->gameObject().SetActive(on);
}

}  // namespace

void PartOnShop::Awake() { Bind(); }

void PartOnShop::Start() { Bind(); }

void PartOnShop::Bind() {
    // _bound is set only once a button is found, so Start can try again after an Awake that found
    // none, and a button already bound gets no second listener.
    if (_bound) return;
    if (auto* button = GetComponent<engine::Button>()) {
        _bound = true;
        engine::Ref<PartOnShop> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
}

void PartOnShop::OnClick() {
    if (Shop* shop = GetComponentInParent<Shop>()) shop->SelectSkinPart(_partIndex);
    else engine::Log::Warn("PartOnShop: no shop among the parents");
}

void PartOnShop::Prepare(const std::vector<SkinParts>& catalogue) {
    for (const SkinParts& skin : catalogue)
        if (engine::GameObject* prefab = skin.GetPartByIndex(_partIndex).prefab.get()) ModelOf(*prefab).SetActive(false);
}

// The search leaves i at the template's position, or at the list's size when the template is new.
// A known template whose model is gone gets its new model in the same slot, which keeps the two
// lists in step. Skins that share a template share its model.
engine::GameObject& PartOnShop::ModelOf(engine::GameObject& prefab) {
    std::size_t i = 0;
    while (i < _prefabs.size() && _prefabs[i].get() != &prefab) ++i;
    if (i < _prefabs.size())
        if (engine::GameObject* kept = _models[i].get()) return *kept;
    engine::GameObject& model = engine::Instantiate(prefab);
    SetLayerDeep(model, engine::Layers::UI);
    if (i < _prefabs.size()) {
        _models[i] = &model;
    } else {
        _prefabs.emplace_back(&prefab);
        _models.emplace_back(&model);
    }
    return model;
}

void PartOnShop::Refresh(int skinIndex, const SkinParts& skinParts) {
    // 1. The previous model is put away.
    if (engine::GameObject* old = _instateModel.get()) old->SetActive(false);
    _instateModel = nullptr;
    const SkinParts::Part& piece = skinParts.GetPartByIndex(_partIndex);
    // 2-3. The piece, facing the camera, fitted to the button; drawn over the panel.
    engine::GameObject* prefab = piece.prefab.get();
    engine::Transform* point = _modelPoint.get();
    // A piece is placed only while the button is active in the scene; a refresh of a hidden button
    // still updates the sprite and the labels below.
    if (prefab && point && gameObject().activeInHierarchy()) {
        engine::GameObject& model = ModelOf(*prefab);
        model.SetActive(true);
        engine::Transform& t = model.transform();
        t.SetPositionAndRotation(point->position(), engine::math::Identity());
        if (General::Instance && General::Instance->Camera) t.LookAt(General::Instance->Camera->transform().position());
        // This must follow LookAt: forward then points at the camera, so the piece moves 0.1 units
        // towards it.
        t.SetPosition(t.position() + t.forward() * 0.1f);
        // The model is reused, so its scale is reset before measuring; otherwise the fit from an
        // earlier refresh would enter the new one.
        t.SetLocalScale(engine::Vector3(_modelScale));
        if (auto* renderer = model.GetComponentInChildren<engine::MeshRenderer>(true)) {
            // With a scale of 1 and a half-height of 0.16648754, twice the limit, the factor is
            // 0.5 and the scale becomes 0.5. Pieces within the limit keep _modelScale and are not
            // enlarged.
            const float halfHeight = renderer->bounds().extents.y;
            if (halfHeight > _optimalExtendY)
                t.SetLocalScale(engine::Vector3(_optimalExtendY / halfHeight * t.localScale().y));
        }
        _instateModel = &model;
    }
    // 4. The button's look.
    auto* image = GetComponent<engine::Image>();
    // The sprite is remembered before the worn look can replace it. Putting it back on each
    // refresh clears that look when another skin comes into view.
    if (image && !_defaultSprite) _defaultSprite = image->sprite;
    if (image) image->sprite = _defaultSprite;
    // 5. Price, or state.
    LoaderData* store = LoaderData::Instance.get();
    // Without a store the piece counts as not owned, and the return below then keeps the later
    // lines from using a null store.
    const bool owned = store && store->IsSkinOpen(skinIndex, _partIndex);
    Show(_price, !owned);
    Show(_status, owned);
    if (!owned) {
        if (engine::Text* price = _price.get()) price->SetText(std::to_string(piece.price));
        return;
    }
    const auto& selected = store->SelectedSkin().selectedParts;
    // Contains is asked first, so a part that the saved array has no entry for reads as not worn
    // instead of being looked up.
    const bool worn = selected.Contains(_partIndex) && selected[static_cast<std::size_t>(_partIndex)] == skinIndex;
    if (engine::Text* status = _status.get()) status->SetText(worn ? "USED" : "WEAR");
    if (worn && image && _selectedSprite) image->sprite = _selectedSprite;
}

void PartOnShop::OnDisable() {
    // The model is instantiated without a parent being given, so it is switched off here and not
    // left to follow the button.
    if (engine::GameObject* model = _instateModel.get()) model->SetActive(false);
    _instateModel = nullptr;
}

void PartOnShop::Fields(engine::FieldVisitor& f) {
    f("_partIndex", _partIndex);
    f("_modelPoint", _modelPoint);
    f("_modelScale", _modelScale);
    f("_price", _price);
    f("_status", _status);
    f("_instateModel", _instateModel);
    f("_prefabs", _prefabs);
    f("_models", _models);
}

}  // namespace game
