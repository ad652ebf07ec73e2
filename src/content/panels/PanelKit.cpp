/*
 * Creates UI objects under a given parent and hands back references, so that panel builders can
 * nest and adjust them. Element and Stretched make the placed object, AddImage and AddDisc put a
 * graphic on it, and MakeButton, Page and MakeMoneyBox are composed from these. Behaviour is bound
 * afterwards: OnClick attaches a call to a finished button, and OnUI makes such a call for the UI
 * controller. Nothing is remembered here between calls.
 */
#include "content/panels/PanelKit.h"

#include "flow/UI.h"
#include "rewards/CoinChanger.h"
#include "rewards/MoneyRefresher.h"
#include "shop/RefusedFlash.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/RectTransform.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

// An element anchored (and pivoted) at `anchor` of its parent, `at` canvas units from there.
GameObject& Element(Transform& parent, const std::string& name, const Vector2& anchor, const Vector2& at,
                    const Vector2& size) {
    GameObject& o = GameObject::Create(name, &parent);
    RectTransform::Of(o).Place(anchor, at, size);
    return o;
}

GameObject& Stretched(Transform& parent, const std::string& name) {
    GameObject& o = GameObject::Create(name, &parent);
    RectTransform::Of(o).Stretch();
    return o;
}

engine::Image& AddImage(GameObject& o, Color color, engine::SpritePtr sprite) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    // Tests image.sprite because the parameter has just been moved from. Slicing needs a sprite,
    // so a null one gives a plain filled rectangle.
    image.type = image.sprite ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    return image;
}

engine::Image& AddDisc(GameObject& o, Color color) {
    auto& image = AddImage(o, color, engine::UISprites::Disc());
    // AddImage picked Sliced because a sprite was given; a disc has to scale as a whole to stay
    // round.
    image.type = engine::Image::Type::Simple;
    return image;
}

engine::Text& AddLabel(Transform& parent, const std::string& text, float size, Color color,
                       engine::Text::Anchor alignment) {
    // The text sits on a stretched child, so `alignment` works across the parent's whole rect, and
    // the returned component's gameObject() is that child, not `parent`.
    GameObject& o = Stretched(parent, "Text");
    auto& label = o.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    label.fontStyle = engine::Text::FontStyle::Bold;
    // Long captions do not break at the rect's edge, so the caller has to choose a size that fits.
    label.wrap = false;
    label.shadowColor = {0, 0, 0, 0.35f};
    label.shadowOffset = {0, -5};
    return label;
}

GameObject& MakeButton(Transform& parent, const std::string& name, const Vector2& anchor, const Vector2& at,
                       const Vector2& size, Color color, const std::string& caption, float fontSize) {
    GameObject& o = Element(parent, name, anchor, at, size);
    AddImage(o, color, engine::UISprites::RoundedRectShaded());
    o.AddComponent<engine::Button>();
    if (!caption.empty()) AddLabel(o.transform(), caption, fontSize);
    return o;
}

void OnClick(GameObject& button, std::function<void()> call) {
    // An object without a Button is skipped silently and the call is dropped.
    if (auto* b = button.GetComponent<engine::Button>()) b->onClick.AddListener(std::move(call));
}

// A call on the controller that survives the controller's absence.
std::function<void()> OnUI(void (game::UI::*op)()) {
    // The controller is looked up at each press, not when the panel is built, so buttons can be
    // wired before it exists.
    return [op] {
        if (game::UI* ui = game::UI::Instance.get()) (ui->*op)();
    };
}

// A full-screen backdrop that stops presses from reaching what lies below.
GameObject& Backdrop(Transform& parent, const std::string& name, Color color) {
    GameObject& o = Stretched(parent, name);
    AddImage(o, color, nullptr).raycastTarget = true;
    return o;
}


// A full-screen page with a title and a back control.
GameObject& Page(GameObject& page, const std::string& title, const std::string& note, GameObject*& back) {
    RectTransform::Of(page).Stretch();
    AddImage(page, kPanel, nullptr).raycastTarget = true;
    GameObject& heading = Element(page.transform(), "Title", {0.5f, 1}, {0, -200}, {900, 160});
    AddLabel(heading.transform(), title, 110, kGold);
    if (!note.empty()) {
        GameObject& text = Element(page.transform(), "Note", {0.5f, 0.5f}, {0, 0}, {900, 120});
        AddLabel(text.transform(), note, 64, kGrey);
    }
    // Only the button is made here; the caller gets it through `back` and has to bind its click.
    back = &MakeButton(page.transform(), "BackButton", {0.5f, 0}, {0, 260}, {460, 160}, kBlue, "BACK", 72);
    page.SetActive(false);
    return page;
}

engine::KeyNavigation& AddKeys(GameObject& panel, GameObject* cancel, GameObject* focus) {
    auto& keys = panel.AddComponent<engine::KeyNavigation>();
    // A given object without a Button sets the field to null, while a null argument leaves the
    // component's default.
    if (cancel) keys.cancel = cancel->GetComponent<engine::Button>();
    if (focus) keys.defaultFocus = focus->GetComponent<engine::Button>();
    return keys;
}

MoneyBox MakeMoneyBox(Transform& parent, const Vector2& anchor, const Vector2& at) {
    MoneyBox out;
    GameObject& box = Element(parent, "Money", anchor, at, {330, 110});
    AddImage(box, kShade);
    GameObject& coin = Element(box.transform(), "Coin", {0, 0.5f}, {20, 0}, {76, 76});
    AddDisc(coin, kGold);
    GameObject& dollars = Element(box.transform(), "Dollars", {0, 0.5f}, {20, 0}, {76, 76});
    AddDisc(dollars, kGreen);
    AddLabel(dollars.transform(), "$", 56);
    // Both icons occupy the same spot, so one starts hidden.
    dollars.SetActive(false);
    auto& changer = box.AddComponent<game::CoinChanger>();
    changer._coin = &coin;
    changer._dollars = &dollars;
    // Anchored at the right: in the 330-wide box the text spans x 86 to 306, while the icon spans
    // 20 to 96. Right alignment keeps short balances clear of that overlap.
    GameObject& label = Element(box.transform(), "MoneyText", {1, 0.5f}, {-24, 0}, {220, 100});
    engine::Text& text = AddLabel(label.transform(), "0", 60, kGold, engine::Text::Anchor::MiddleRight);
    text.gameObject().AddComponent<game::MoneyRefresher>();
    text.gameObject().AddComponent<game::RefusedFlash>();
    out.box = &box;
    out.coin = &coin;
    out.dollars = &dollars;
    out.text = &text;
    return out;
}

}  // namespace content
