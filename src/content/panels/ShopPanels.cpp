/*
 * Builds the two buying screens in code and connects them to the components that run them. Each
 * builder creates its widgets, gets an icon strip from IconRow, writes pointers to texts, sprites
 * and icons into the fields of a Shop or WeaponsPanel, and then adds click and key handlers. Those
 * handlers hold an engine::Ref to the component and test it before use, so a press after the
 * component is gone does nothing. The returned struct repeats the main widgets as plain pointers
 * for the caller, and the component is registered with the UI just before the return.
 */
#include "content/panels/ShopPanels.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/RewardPanels.h"
#include "flow/UI.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenAnchor.h"
#include "save/BodyPartIndex.h"
#include "save/SkinName.h"
#include "shop/ElementsSlider.h"
#include "shop/PartOnShop.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

namespace {

// Icon colours of the skins 0..9.
constexpr Color kSkinColours[] = {{0.75f, 0.75f, 0.78f, 1}, {0.8f, 0.62f, 0.4f, 1},  {0.85f, 0.88f, 0.95f, 1},
                                  {0.55f, 0.35f, 0.2f, 1},   {0.95f, 0.35f, 0.5f, 1},  {0.9f, 0.45f, 0.15f, 1},
                                  {0.2f, 0.22f, 0.28f, 1},   {0.25f, 0.4f, 0.9f, 1},   {0.95f, 0.8f, 0.45f, 1},
                                  {0.35f, 0.75f, 0.3f, 1}};
// Runs parallel to kSkinColours, and both are read with `i % 10`, so each must keep ten entries. A
// catalogue longer than that starts again from the front: skin 12 would show colour 2 and the
// caption ASTRO.
constexpr const char* kSkinCaptions[] = {"DUMMY", "BOX",   "ASTRO",  "BEAR",  "CLOWN",
                                         "RUGBY", "AGENT", "HUGGY",  "DOGE",  "DINO"};
// Read with `i % 6`, so the length here and that divisor must change together.
constexpr const char* kToolCaptions[] = {"GLOVE", "BAT", "HAMMER", "PAN", "SPRING", "SLEDGE"};
// By tool index, in the order of kToolCaptions. A new tool needs an entry in both tables.
constexpr int kToolPrices[] = {0, 250, 400, 600, 900, 1300};

// The calf buttons say LEG and the forearm buttons say HAND because foot and hand are sold
// together with them. A part that has no button gets an empty caption.
std::string PartCaption(int part) {
    switch (part) {
        case game::kPelvis: return "PELVIS";
        case game::kLeftThigh: return "L THIGH";
        case game::kLeftCalf: return "L LEG";
        case game::kRightThigh: return "R THIGH";
        case game::kRightCalf: return "R LEG";
        case game::kTorso: return "TORSO";
        case game::kHead: return "HEAD";
        case game::kLeftArm: return "L ARM";
        case game::kLeftForearm: return "L HAND";
        case game::kRightArm: return "R ARM";
        case game::kRightForearm: return "R HAND";
        default: return "";
    }
}

// A 3D point behind `rect`, `distance` in front of the main camera.
Transform& AnchorBehind(const std::string& name, GameObject& rect, float distance = 1.5f) {
    // Made without a parent, so the point stays outside the panel's hierarchy, and hiding the
    // panel does not by itself switch the point off. The link to the layout is the anchor's
    // pointer to the rect.
    GameObject& o = GameObject::Create(name);
    auto& anchor = o.AddComponent<engine::ScreenAnchor>();
    anchor.rect = &RectTransform::Of(rect);
    anchor.distance = distance;
    return o.transform();
}

// What IconRow made, as plain pointers that own nothing. `icons[i]` is the icon that got
// `colour(i)` and `caption(i)`, and the click handlers rely on that order.
struct Row {
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    RectTransform* strip = nullptr;
    std::vector<GameObject*> icons;
};

// A masked row of round icons at `y` from the top with an arrow on each side; the slider on `owner`
// slides it so the icon in view stands in the middle. The first child of each icon is its lock badge.
Row IconRow(GameObject& owner, float y, int count, float spacing, const std::function<Color(int)>& colour,
            const std::function<std::string(int)>& caption) {
    Transform& p = owner.transform();
    Row row;
    GameObject& view = Element(p, "IconRow", {0.5f, 1}, {0, y}, {720, 190});
    // Clips the strip to the 720 wide view. With a spacing of 210 and icons 170 wide, the middle
    // icon and one neighbour on each side show whole, since 210 + 85 = 295 is below 360. The next
    // ones start at 335 and show a sliver of 25.
    view.AddComponent<engine::RectMask>();
    // One spacing wide and centred, with icon 0 at its middle and icon i at `spacing * i` to the
    // right. The icons reach far outside this rect, which is fine because the clipping is done by
    // the view.
    GameObject& strip = Element(view.transform(), "Icons", {0.5f, 0.5f}, {0, 0}, {spacing, 190});
    row.strip = &RectTransform::Of(strip);
    for (int i = 0; i < count; ++i) {
        GameObject& icon = MakeButton(strip.transform(), "Icon" + std::to_string(i), {0.5f, 0.5f},
                                      {spacing * static_cast<float>(i), 0}, {170, 170}, colour(i), "");
        engine::Image* image = icon.GetComponent<engine::Image>();
        image->sprite = engine::UISprites::Disc();
        // Drawn as one plain sprite over a square rect, so the disc stays round.
        image->type = engine::Image::Type::Simple;
        // Must be made before the caption, because the badge is found as the icon's first child
        // and children keep their order of creation.
        GameObject& badge = Stretched(icon.transform(), "Lock");
        // Takes no pointer hits, so a press on a locked icon still reaches the icon's button.
        AddDisc(badge, {0.05f, 0.06f, 0.1f, 0.7f}).raycastTarget = false;
        AddLabel(badge.transform(), "LOCK", 36, kGrey);
        GameObject& name = Element(icon.transform(), "Caption", {0.5f, 0}, {0, 10}, {200, 50});
        AddLabel(name.transform(), caption(i), 34, kWhite);
        row.icons.push_back(&icon);
    }
    // The arrows hang on the owner and not on the masked view. At x = 440 and 120 wide they cover
    // 380 to 500, wholly outside the view's edge at 360, and would be clipped away inside it.
    row.left = &MakeButton(p, "LeftArrow", {0.5f, 1}, {-440, y}, {120, 150}, kBlue, "<", 80);
    row.right = &MakeButton(p, "RightArrow", {0.5f, 1}, {440, y}, {120, 150}, kBlue, ">", 80);
    auto& slider = owner.AddComponent<game::ElementsSlider>();
    slider._parent = row.strip;
    slider._speed = 10;
    // Negative because the strip moves left to bring a later icon to the middle: icon 3 sits at
    // 630 for a spacing of 210, so the strip has to stand at -630.
    slider._steep = -spacing;
    slider._left = row.left->GetComponent<engine::Button>();
    slider._right = row.right->GetComponent<engine::Button>();
    return row;
}

}  // namespace

// Does not wrap round as the captions do: index 6 would show GLOVE again but cost 0. A result of 0
// therefore cannot tell a free tool from an unknown one.
int LaunchToolPrice(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kToolPrices)) ? kToolPrices[index] : 0;
}

// The place in this list decides the button's cell in the grid, while the value becomes its part
// index, so reordering moves buttons without changing what they sell. The first entry is also
// handed to the key navigation, so the list must not be empty.
std::vector<int> ShopPartOrder() {
    return {game::kHead,      game::kTorso,     game::kPelvis,    game::kLeftArm,     game::kRightArm,
            game::kLeftForearm, game::kRightForearm, game::kLeftThigh, game::kRightThigh, game::kLeftCalf,
            game::kRightCalf};
}

// The catalogue has to come first, since its object becomes the panel and its count sets the
// length of the icon row. Texts, icons and part buttons are then handed to the Shop as they are
// made, and the UI learns of it at the end.
ShopPanel BuildShopPanel(Transform& canvas, game::UI& ui) {
    ShopPanel out;
    // The catalogue's object grows into the shop panel.
    game::Shop& shop = BuildSkinCatalogue(&canvas);
    out.shop = &shop;
    GameObject& panel = shop.gameObject();
    // Fills in `out.backButton`, which the lines below dereference, so it must run before them.
    Page(panel, "SHOP", "", out.backButton);
    // Back goes top left, so the part buttons can fill the lower screen.
    RectTransform& back = RectTransform::Of(*out.backButton);
    back.Place({0, 1}, {50, -60}, {240, 110});
    // A smaller caption for the narrower button; one without a text child is left as it is.
    if (auto* caption = out.backButton->GetComponentInChildren<engine::Text>()) caption->fontSize = 56;
    Transform& p = panel.transform();
    MoneyBox money = MakeMoneyBox(p, {1, 1}, {-50, -60});
    shop._moneyText = money.text;
    out.moneyText = &money.text->gameObject();

    // The icon row.
    const int skins = shop.Count();
    Row row = IconRow(
        panel, -390, skins, 210, [](int i) { return kSkinColours[i % 10]; },
        [](int i) { return std::string(kSkinCaptions[i % 10]); });
    for (int i = 0; i < skins; ++i) {
        // Pushed in skin order, so that position i here, icon i on screen and the argument of
        // SeeSkin all mean the same skin.
        shop._skinsIcons.emplace_back(&RectTransform::Of(*row.icons[static_cast<std::size_t>(i)]));
        engine::Ref<game::Shop> self(&shop);
        OnClick(*row.icons[static_cast<std::size_t>(i)], [self, i] {
            if (self) self->SeeSkin(i);
        });
    }
    out.icons = row.icons;
    out.leftArrow = row.left;
    out.rightArrow = row.right;
    engine::Ref<game::Shop> self(&shop);
    OnClick(*row.left, [self] {
        if (self) self->NextSkin(-1);
    });
    OnClick(*row.right, [self] {
        if (self) self->NextSkin(1);
    });

    // The preview stands in a clear window below the row; the lock banner goes over it.
    GameObject& window = Element(p, "PreviewWindow", {0.5f, 1}, {0, -520}, {1000, 470});
    // Just a faint tint, which must not catch presses meant for something else.
    AddImage(window, {1, 1, 1, 0.06f}).raycastTarget = false;
    // The preview stands on its feet near the bottom of the window.
    GameObject& feet = Element(window.transform(), "PreviewFeet", {0.5f, 0}, {0, 40}, {10, 10});
    shop._persShowPoint = &AnchorBehind("ShopPreviewPoint", feet);
    shop._persScale = 0.15f;
    GameObject& lock = Element(window.transform(), "LockPanel", {0.5f, 0}, {0, 20}, {900, 150});
    AddImage(lock, {0.05f, 0.06f, 0.1f, 0.9f}).raycastTarget = false;
    GameObject& lockCaption = Element(lock.transform(), "Caption", {0, 0.5f}, {40, 0}, {600, 120});
    AddLabel(lockCaption.transform(), "UNLOCKS AT LEVEL", 56, kGrey, engine::Text::Anchor::MiddleLeft);
    GameObject& lockLevel = Element(lock.transform(), "Level", {1, 0.5f}, {-40, 0}, {200, 120});
    shop._lockPanelLevelText = &AddLabel(lockLevel.transform(), "5", 80, kGold, engine::Text::Anchor::MiddleRight);
    // Starts hidden. The shop keeps the pointer, and with it the level text set above, to show the
    // banner when it is needed.
    lock.SetActive(false);
    shop._lockPanel = &lock;
    out.lockPanel = &lock;

    // The part buttons, four to a row.
    const std::vector<int> order = ShopPartOrder();
    // Both sprites are made once, and the part buttons share them.
    const engine::SpritePtr normal = engine::UISprites::RoundedRectShaded();
    const engine::SpritePtr worn = engine::UISprites::RoundedRect(24);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int part = order[k];
        // Columns at -375, -125, 125 and 375, with rows 255 apart. Entry k = 5 is column 1 of row
        // 1 and lands at (-125, -1300). Buttons of 230 by 240 leave gaps of 20 across and 15 down;
        // eleven parts fill two rows and three cells of a third.
        const float x = -375.0f + 250.0f * static_cast<float>(k % 4);
        const float y = -1045.0f - 255.0f * static_cast<float>(k / 4);
        GameObject& button = MakeButton(p, "Part" + std::to_string(part), {0.5f, 1}, {x, y}, {230, 240},
                                        {0.2f, 0.25f, 0.38f, 1}, "");
        GameObject& caption = Element(button.transform(), "Caption", {0.5f, 1}, {0, -8}, {220, 48});
        AddLabel(caption.transform(), PartCaption(part), 34, kGrey);
        GameObject& modelSpot = Element(button.transform(), "ModelSpot", {0.5f, 0.5f}, {0, 5}, {150, 130});
        // Price and status use the same rect at the foot of the button, so they are readable only
        // while one of them is shown at a time.
        GameObject& priceObject = Element(button.transform(), "Price", {0.5f, 0}, {0, 8}, {220, 56});
        engine::Text& price = AddLabel(priceObject.transform(), "0", 44, kGold);
        GameObject& statusObject = Element(button.transform(), "Status", {0.5f, 0}, {0, 8}, {220, 56});
        engine::Text& status = AddLabel(statusObject.transform(), "WEAR", 44, kGreen);
        auto& onShop = button.AddComponent<game::PartOnShop>();
        // The body part's index, not the loop counter: these differ, since the order on screen is
        // chosen freely.
        onShop._partIndex = part;
        // A little farther than the panel's other models, so the fitted pieces leave the captions free.
        onShop._modelPoint = &AnchorBehind("PartModelPoint" + std::to_string(part), modelSpot, 2.0f);
        onShop._modelScale = 8;
        onShop._price = &price;
        onShop._status = &status;
        onShop._defaultSprite = normal;
        onShop._selectedSprite = worn;
        // The shop and the returned struct list the buttons in the same order.
        shop._parts.emplace_back(&onShop);
        out.partButtons.push_back(&onShop);
    }
    OnClick(*out.backButton, [self] {
        if (self) self->Back();
    });
    // Needs the finished button list, because it passes the first one, the head, along with the
    // back button. Left and right then do the same as the arrows.
    engine::KeyNavigation& keys = AddKeys(panel, out.backButton, &out.partButtons.front()->gameObject());
    keys.onLeft.AddListener([self] {
        if (self) self->NextSkin(-1);
    });
    keys.onRight.AddListener([self] {
        if (self) self->NextSkin(1);
    });
    ui._shopPanel = &shop;
    return out;
}

// `toolCount` sets the number of icons, handlers and prices alike. More than six tools still
// build, with captions repeating from GLOVE and prices of 0 for the extra ones.
WeaponsSheet BuildWeaponsSheet(Transform& canvas, game::UI& ui, int toolCount) {
    WeaponsSheet out;
    // A sheet over the lower half, above the banner (which stays): the character and the tool in
    // view stay in sight above it.
    GameObject& panel = Element(canvas, "WeaponsPanel", {0.5f, 0}, {0, 160}, {1080, 820});
    // The sheet catches pointer hits, so presses between its buttons do not fall through to the
    // screen behind.
    AddImage(panel, kPanel, engine::UISprites::RoundedRect(40)).raycastTarget = true;
    Transform& p = panel.transform();
    GameObject& title = Element(p, "Title", {0, 1}, {60, -40}, {480, 120});
    AddLabel(title.transform(), "TOOLS", 96, kGold, engine::Text::Anchor::MiddleLeft);
    MoneyBox money = MakeMoneyBox(p, {1, 1}, {-40, -45});
    out.moneyText = &money.text->gameObject();
    auto& weapons = panel.AddComponent<game::WeaponsPanel>();
    weapons._moneyText = money.text;
    out.panel = &weapons;

    Row row = IconRow(
        panel, -200, toolCount, 210, [](int) { return Color{0.3f, 0.36f, 0.5f, 1}; },
        [](int i) { return std::string(kToolCaptions[i % 6]); });
    engine::Ref<game::WeaponsPanel> self(&weapons);
    for (int i = 0; i < toolCount; ++i) {
        weapons._weaponIcons.emplace_back(&RectTransform::Of(*row.icons[static_cast<std::size_t>(i)]));
        // One price is pushed per icon, so both lists keep the same length and index.
        weapons._prices.push_back(LaunchToolPrice(i));
        OnClick(*row.icons[static_cast<std::size_t>(i)], [self, i] {
            if (self) self->SeeSkin(i);
        });
    }
    out.icons = row.icons;
    out.leftArrow = row.left;
    out.rightArrow = row.right;
    OnClick(*row.left, [self] {
        if (self) self->NextSkin(-1);
    });
    OnClick(*row.right, [self] {
        if (self) self->NextSkin(1);
    });

    // The tool in view: its price (a press buys it) or its state; the closed banner while locked.
    GameObject& action = MakeButton(p, "ActionButton", {0.5f, 1}, {0, -400}, {560, 170}, kGreen, "");
    weapons._weaponBackground = action.GetComponent<engine::Image>();
    weapons._defaultSprite = engine::UISprites::RoundedRectShaded();
    weapons._usedSprite = engine::UISprites::RoundedRect(24);
    // Price and status lie on top of each other in the middle of the button, so just one may be
    // visible at a time.
    GameObject& priceObject = Element(action.transform(), "Price", {0.5f, 0.5f}, {0, 0}, {520, 150});
    weapons._price = &AddLabel(priceObject.transform(), "0", 80, kWhite);
    GameObject& statusObject = Element(action.transform(), "Status", {0.5f, 0.5f}, {0, 0}, {520, 150});
    weapons._status = &AddLabel(statusObject.transform(), "USED", 80, kWhite);
    // Asks for the tool in view at the moment of the press. This is the same call as pressing that
    // tool's own icon, so a purchase or selection has one path through SeeSkin.
    OnClick(action, [self] {
        if (self) self->SeeSkin(self->SeenWeapon());
    });
    out.actionButton = &action;
    // Made after the action button so that it lies over it. It is 60 wider and 20 higher than the
    // button, and it catches pointer hits, which keeps a locked tool's button from being pressed.
    GameObject& closed = Element(p, "ClosedPanel", {0.5f, 1}, {0, -390}, {620, 190});
    AddImage(closed, {0.05f, 0.06f, 0.1f, 0.94f}).raycastTarget = true;
    GameObject& closedCaption = Element(closed.transform(), "Caption", {0, 0.5f}, {30, 0}, {420, 120});
    AddLabel(closedCaption.transform(), "LEVEL", 60, kGrey, engine::Text::Anchor::MiddleLeft);
    GameObject& level = Element(closed.transform(), "Level", {1, 0.5f}, {-40, 0}, {200, 120});
    weapons._openLevel = &AddLabel(level.transform(), "4", 80, kGold, engine::Text::Anchor::MiddleRight);
    closed.SetActive(false);
    weapons._closedPanel = &closed;
    out.closedPanel = &closed;

    out.backButton = &MakeButton(p, "BackButton", {0.5f, 0}, {0, 40}, {420, 140}, kBlue, "BACK", 72);
    OnClick(*out.backButton, [self] {
        if (self) self->Back();
    });
    // Gets the action button where the shop passes its first part button.
    engine::KeyNavigation& keys = AddKeys(panel, out.backButton, &action);
    keys.onLeft.AddListener([self] {
        if (self) self->NextSkin(-1);
    });
    keys.onRight.AddListener([self] {
        if (self) self->NextSkin(1);
    });
    // Hidden once its children and handlers are in place; the UI keeps the pointer through which
    // it can be opened.
    panel.SetActive(false);
    ui._weaponspPanel = &weapons;
    return out;
}

}  // namespace content
