/*
 * Assembles the finish screen, the part offer, the rating prompt and the bonus collection board as
 * object trees, then stores pointers to their pieces in the fields of the game components that run
 * them. BuildRewardPanels registers the marker sprites, builds its three screens hidden and links
 * the finish panel and the part offer to each other. BuildBonusLevel takes the result of
 * BuildBonusBoard, so the board comes first. Skin models are made as templates, which the
 * catalogue requests through a callback. No clicks are bound here; the returned structs give
 * callers the buttons to do so.
 */
#include "content/panels/RewardPanels.h"

#include <string>

#include "content/looks/EffectLooks.h"
#include "content/looks/SkinModels.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISprites.h"
#include "rewards/BonusLevel.h"
#include "rewards/CoinChanger.h"
#include "rewards/EulerRotater.h"
#include "rewards/FinishPanel.h"
#include "rewards/LotteryBar.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinCollectUI.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "rewards/Widgets.h"
#include "save/SkinName.h"
#include "services/RateUsController.h"
#include "services/UIRateUs.h"
#include "shop/Shop.h"
#include "shop/SkinCatalogue.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// These colours and the helpers below share names with the widget kit in PanelKit.h but differ in
// places: kDim has alpha 0.55 here against 0.72 there. Including that header here would make the
// names ambiguous in the builders outside this unnamed namespace.
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr Color kGreen{0.3f, 0.8f, 0.35f, 1};
constexpr Color kBlue{0.25f, 0.55f, 0.95f, 1};
constexpr Color kGrey{0.55f, 0.58f, 0.62f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0.05f, 0.07f, 0.12f, 0.55f};

// Board colours of the skins 1..9.
constexpr Color kSkinColours[] = {{0.8f, 0.62f, 0.4f, 1}, {0.85f, 0.88f, 0.95f, 1}, {0.55f, 0.35f, 0.2f, 1},
                                  {0.95f, 0.35f, 0.5f, 1},  {0.9f, 0.45f, 0.15f, 1},  {0.2f, 0.22f, 0.28f, 1},
                                  {0.25f, 0.4f, 0.9f, 1},   {0.95f, 0.8f, 0.45f, 1},  {0.35f, 0.75f, 0.3f, 1}};

// A UI element under `parent`, anchored at the parent's centre and placed by its transform's local
// position (canvas units), so world positions of elements compare and tweens can fly between them.
GameObject& Element(Transform& parent, const std::string& name, const Vector2& at, const Vector2& size) {
    GameObject& o = GameObject::Create(name, &parent);
    engine::RectTransform::Of(o).Place({0.5f, 0.5f}, {0, 0}, size);
    // Offsets count from the parent's centre. On the 1920-high reference canvas the top edge is at
    // 960, so a title at y 760 has its middle 200 units below the top.
    o.transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

engine::Image& AddImage(GameObject& o, Color color, engine::SpritePtr sprite = engine::UISprites::RoundedRect()) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    // Sliced whatever the sprite is; callers that draw a disc set the type back to Simple so that
    // it scales as a whole.
    image.type = engine::Image::Type::Sliced;
    return image;
}

engine::Text& AddLabel(Transform& parent, const std::string& text, float size, Color color = kWhite) {
    GameObject& o = GameObject::Create("Text", &parent);
    engine::RectTransform::Of(o).Stretch();
    auto& label = o.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = engine::Text::Anchor::MiddleCenter;
    label.fontStyle = engine::Text::FontStyle::Bold;
    return label;
}

GameObject& MakeButton(Transform& parent, const std::string& name, const Vector2& at, const Vector2& size,
                       Color color, const std::string& caption) {
    GameObject& o = Element(parent, name, at, size);
    AddImage(o, color, engine::UISprites::RoundedRectShaded());
    o.AddComponent<engine::Button>();
    // The label is added even for an empty caption, so every button made here has a "Text" child.
    AddLabel(o.transform(), caption, 64);
    return o;
}

game::RewardedAdButton& MakeRewardedButton(Transform& parent, const std::string& name, const Vector2& at,
                                           const Vector2& size, Color color, const std::string& caption,
                                           const std::string& placement) {
    GameObject& o = MakeButton(parent, name, at, size, color, caption);
    auto& rewarded = o.AddComponent<game::RewardedAdButton>();
    rewarded._placement = placement;
    // Callers get the component rather than the object; they reach the object through
    // gameObject(), for instance to hide the button.
    return rewarded;
}

// A 3D anchor in front of the camera (or at the origin without one).
Transform& ModelAnchor(const std::string& name, Transform* camera, const Vector3& local) {
    // With a camera the anchor is its child and moves with it, and `local` is relative to the
    // camera. With null it has no parent, so `local` is a world position.
    GameObject& o = GameObject::Create(name, camera);
    o.transform().SetLocalPosition(local);
    return o.transform();
}

void RegisterMarkerSprites() {
    game::widgets::RegisterSprite("level_closed", engine::UISprites::Ring());
    game::widgets::RegisterSprite("level_complete", engine::UISprites::Disc());
    game::widgets::RegisterSprite("level_next", engine::UISprites::RoundedRect(28));
}

// The coin's template: a gold disc that flies from the next button to the money icon.
GameObject& CoinTemplate() {
    GameObject& coin = engine::Engine::Current().CreateTemplate("Coin");
    engine::RectTransform::Of(coin).Place({0.5f, 0.5f}, {0, 0}, {70, 70});
    AddImage(coin, kGold, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
    return coin;
}

void BuildLottery(GameObject& bar, game::LotteryBar& lottery) {
    // The dial, outermost zone first so the narrower ones lie on top: x2, x3, x5 towards the centre.
    struct Zone {
        float euler, multiply;
        Color color;
        float width;
    };
    // Each strip is centred, so only its ends show beside the next narrower one: x5 fills the
    // middle 200 units, x3 shows (420 - 200) / 2 = 110 on either side of it, and x2 another 110
    // beyond that.
    const Zone zones[] = {{45, 2, kBlue, 640}, {30, 3, kGreen, 420}, {15, 5, kGold, 200}};
    for (const Zone& z : zones) {
        GameObject& strip = Element(bar.transform(), "x" + std::to_string(static_cast<int>(z.multiply)), {0, 0},
                                    {z.width, 90});
        AddImage(strip, z.color);
        AddLabel(strip.transform(), "x" + std::to_string(static_cast<int>(z.multiply)), 44);
    }
    // The same angle and factor pairs as in `zones`, listed narrowest first. Change both lists
    // together, or the strip under the arrow will show a different factor from the one the bar
    // holds.
    lottery._eulerMultipliers = {{15, 5}, {30, 3}, {45, 2}};
    GameObject& arrow = Element(bar.transform(), "Arrow", {0, -60}, {16, 150});
    // Moves the pivot to the bottom edge, so the arrow swings about its foot rather than its
    // middle.
    engine::RectTransform::Of(arrow).pivot = {0.5f, 0};
    AddImage(arrow, kWhite, engine::UISprites::RoundedRect(6));
    lottery._arrow = &arrow.transform();
}

}  // namespace

// Splits the work over two objects: the root takes the spin and the scale its users set, while the
// child holds the mesh with its fixed scale and centring offset. Keeping them apart lets users
// rescale the root without disturbing the centring. A null mesh still yields a template, just
// without the offset.
GameObject& MakeSkinPartTemplate(int skinIndex, int partIndex) {
    const auto skin = static_cast<game::SkinName>(skinIndex);
    GameObject& root = engine::Engine::Current().CreateTemplate(SkinPieceName(skin, partIndex) + "Model");
    root.AddComponent<game::EulerRotater>();
    GameObject& model = GameObject::Create("Model", &root.transform());
    engine::MeshPtr mesh = SkinPieceMesh(skin, partIndex);
    model.AddComponent<engine::MeshFilter>().mesh = mesh;
    model.AddComponent<engine::MeshRenderer>().SetMaterial(SkinMaterial(skin));
    // The centring offset below has to use this same factor, because scaling also moves the mesh's
    // centre: a centre at y 2 ends up at 2 * 0.05 = 0.1 and is moved back by 0.1.
    model.transform().SetLocalScale(Vector3(kPartModelScale));
    // Pieces are modelled in their bone's frame: centre them on the root so they spin in place.
    if (mesh) model.transform().SetLocalPosition(-mesh->bounds().center * kPartModelScale);
    return root;
}

game::Shop& BuildSkinCatalogue(Transform* parent) {
    GameObject& shop = GameObject::Create("Shop", parent);
    auto& catalogue = shop.AddComponent<game::Shop>();
    // The catalogue asks for a model by skin and part index, and each request runs
    // MakeSkinPartTemplate, which has to return an object that outlives this call because its
    // address is handed on.
    catalogue._prices = game::MakeSkinCatalogue([](int s, int p) { return &MakeSkinPartTemplate(s, p); });
    shop.SetActive(false);
    return catalogue;
}

RewardPanels BuildRewardPanels(Transform& canvas, Transform* camera) {
    RegisterMarkerSprites();
    RewardPanels out;
    GameObject& root = GameObject::Create("RewardPanels", &canvas);
    engine::RectTransform::Of(root).Stretch();
    out.root = &root;
    // The controller sits on the root, which stays active, and not on the prompt, which starts
    // hidden.
    out.rateUs = &root.AddComponent<game::RateUsController>();

    // The finish panel.
    GameObject& panel = GameObject::Create("FinishPanel", &root.transform());
    engine::RectTransform::Of(panel).Stretch();
    // Hidden before the FinishPanel component is added further down, so the panel is not active
    // while its fields are still being filled.
    panel.SetActive(false);
    // Without a sprite the image fills the whole screen, and as a raycast target it catches
    // presses meant for what lies below.
    AddImage(panel, kDim, nullptr).raycastTarget = true;
    Transform& p = panel.transform();
    GameObject& title = Element(p, "Title", {0, 760}, {900, 140});
    AddLabel(title.transform(), "LEVEL COMPLETE", 90, kGold);
    // The money icon in its coin or dollar look.
    GameObject& moneyIcon = Element(p, "MoneyIcon", {300, 880}, {80, 80});
    GameObject& coinLook = Element(moneyIcon.transform(), "Coin", {0, 0}, {80, 80});
    AddImage(coinLook, kGold, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
    GameObject& dollarLook = Element(moneyIcon.transform(), "Dollars", {0, 0}, {80, 80});
    AddImage(dollarLook, kGreen, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
    AddLabel(dollarLook.transform(), "$", 56);
    // Both looks share one spot, so only the coin is visible at first.
    dollarLook.SetActive(false);
    auto& looks = moneyIcon.AddComponent<game::CoinChanger>();
    looks._coin = &coinLook;
    looks._dollars = &dollarLook;
    // Spans x 330 to 530, which leaves ten units to the right edge of the 1080-wide canvas at 540.
    GameObject& money = Element(p, "MoneyText", {430, 880}, {200, 90});
    AddLabel(money.transform(), "0", 60, kGold);
    GameObject& progress = Element(p, "NextLevelPanel", {0, 560}, {720, 170});
    GameObject* markers[3] = {};
    // Markers stand at x -230, 0 and 230. At 150 wide they leave gaps of 80, and the outer edges
    // at 305 stay inside the panel's half width of 360.
    for (int i = 0; i < 3; ++i) {
        GameObject& m = Element(progress.transform(), "Level" + std::to_string(i + 1),
                                {static_cast<float>(i - 1) * 230, 0}, {150, 150});
        AddImage(m, kGold, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
        AddLabel(m.transform(), std::to_string(i + 1), 64, {0.15f, 0.15f, 0.2f, 1});
        markers[i] = &m;
    }
    GameObject& partBackground = Element(p, "PartShowBackground", {0, 230}, {460, 460});
    AddImage(partBackground, {1, 1, 1, 0.18f}, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
    // Everything below the part stands clear of the bottom banner (about 150 units high).
    GameObject& addCoins = Element(p, "AddCoinsText", {0, -70}, {900, 130});
    AddLabel(addCoins.transform(), "TAKE 0", 96, kWhite);
    GameObject& bar = Element(p, "LotteryBar", {0, -280}, {700, 200});
    out.lotteryBar = &bar.AddComponent<game::LotteryBar>();
    BuildLottery(bar, *out.lotteryBar);
    out.doubleButton = &MakeRewardedButton(p, "DoubleRewardedButton", {0, -480}, {620, 160}, kGreen, "0", "double_reward");
    out.doubleButton->gameObject().SetActive(false);
    // Spans y -715 to -585, which is 25 units below the double button and 95 above a 150-unit
    // banner, whose top is at -810.
    out.nextButton = &MakeButton(p, "NextButton", {0, -650}, {420, 130}, kGrey, "NEXT");
    out.nextButton->SetActive(false);
    GameObject& bonusBG = Element(p, "BonusBG", {0, -470}, {1080, 360});
    AddImage(bonusBG, {0.12f, 0.1f, 0.3f, 0.9f});
    // This strip covers y -650 to -290, the area of the double button, so it starts hidden.
    bonusBG.SetActive(false);
    // The caption is empty because the visible text is the separate BonusText object, which can be
    // moved without touching the button's own label.
    out.bonusButton = &MakeRewardedButton(bonusBG.transform(), "BonusRewardedButton", {0, 0}, {660, 170}, kBlue, "",
                                          "bonus_level");
    Transform& bonusButton = out.bonusButton->gameObject().transform();
    // The caption sits right of the video icon; without the icon (free bonus) it moves to the centre.
    GameObject& bonusText = Element(bonusButton, "BonusText", {50, 0}, {520, 150});
    AddLabel(bonusText.transform(), "BONUS LEVEL", 64);
    // Spans x -295 to -205, next to the caption's rect, which starts at -210; both fit in the
    // button's half width of 330.
    GameObject& videoIcon = Element(bonusButton, "BonusVideoIcon", {-250, 0}, {90, 70});
    AddImage(videoIcon, kWhite, engine::UISprites::RoundedRect(12));

    auto& finish = panel.AddComponent<game::FinishPanel>();
    out.finishPanel = &finish;
    finish._bonusBG = &bonusBG;
    finish._coin = &CoinTemplate();
    finish._lotteryBar = out.lotteryBar;
    finish._addCoinsText = &addCoins;
    finish._moneyText = &money;
    finish._moneyIcon = &moneyIcon;
    finish._nextButton = out.nextButton;
    finish._doubleRewardedButton = out.doubleButton;
    finish._bonusRewardedButton = out.bonusButton;
    finish._nextLevelPanel = &progress;
    // Markers go in from left to right, matching the order in which the loop placed them.
    finish._level1 = markers[0];
    finish._level2 = markers[1];
    finish._level3 = markers[2];
    finish._partShowBackground = &partBackground;
    // The anchor hangs under the camera, not under this panel, so hiding the panel does not hide a
    // model standing there.
    finish._partShowPoint = &ModelAnchor("PartShowPoint", camera, {0, 0.2f, 1.5f});
    finish._scale = 8;
    finish._bonusText = &bonusText;
    finish._bonusVideoIcon = &videoIcon;

    // The full-screen part offer.
    GameObject& showcase = GameObject::Create("SkinOfPartShowerPanel", &root.transform());
    engine::RectTransform::Of(showcase).Stretch();
    // Created after the finish panel under the same root, so it comes later in sibling order and
    // can cover that panel. Like it, this one is hidden before its component is added.
    showcase.SetActive(false);
    AddImage(showcase, kDim, nullptr);
    GameObject& offerTitle = Element(showcase.transform(), "Title", {0, 700}, {900, 160});
    AddLabel(offerTitle.transform(), "NEW PART", 96, kGold);
    out.openSkinPartButton = &MakeRewardedButton(showcase.transform(), "OpenSkinPartRewardedButton", {0, -520},
                                                 {620, 170}, kGreen, "GET IT", "open_skin_part");
    out.skipButton = &MakeButton(showcase.transform(), "SkipButton", {0, -740}, {560, 120}, kGrey, "NO, THANKS");
    auto& shower = showcase.AddComponent<game::SkinOfPartShowerPanel>();
    out.showcase = &shower;
    shower._point = &ModelAnchor("SkinShowPoint", camera, {0, 0.1f, 1.5f});
    // Applied to a template's root, this multiplies with the mesh scale inside: 30 * 0.05 = 1.5,
    // against 8 * 0.05 = 0.4 on the finish panel.
    shower._scale = 30;
    shower._skipButton = out.skipButton;
    shower._finishPanel = &finish;
    // The two panels refer to each other, so this half of the link has to wait until the showcase
    // component exists.
    finish._skinOfPartShower = &shower;
    finish._openSkinPartRewardedButton = out.openSkinPartButton;

    // The rate-us prompt.
    GameObject& prompt = Element(root.transform(), "UIRateUs", {0, 0}, {900, 700});
    AddImage(prompt, {0.97f, 0.97f, 1, 1});
    prompt.SetActive(false);
    GameObject& question = Element(prompt.transform(), "Question", {0, 170}, {800, 240});
    AddLabel(question.transform(), "Enjoying the game?\nRate us!", 70, {0.15f, 0.15f, 0.2f, 1});
    auto& ui = prompt.AddComponent<game::UIRateUs>();
    ui.YesButton = &MakeButton(prompt.transform(), "YesButton", {-190, -170}, {330, 140}, kGreen, "YES");
    ui.NoButton = &MakeButton(prompt.transform(), "NoButton", {190, -170}, {330, 140}, kGrey, "NO");
    // Centred at (390, 290) in a 900 by 700 box, the 90-unit button ends 15 units from the right
    // and top edges.
    ui.CloseButton = &MakeButton(prompt.transform(), "CloseButton", {390, 290}, {90, 90}, kGrey, "X");
    out.rateUsPrompt = &ui;
    out.rateUs->UIRateUs = &ui;
    return out;
}

BonusBoard BuildBonusBoard(Transform& canvas) {
    BonusBoard out;
    GameObject& holder = GameObject::Create("SkinCollect", &canvas);
    engine::RectTransform::Of(holder).Stretch();
    GameObject& board = Element(holder.transform(), "CollectUI", {0, 780}, {760, 200});
    // Only the board is hidden; its holder stays active, so activating the board alone is enough
    // to show it.
    board.SetActive(false);
    auto& collect = board.AddComponent<game::SkinCollectUI>();
    // Skin ids start at 1 while the colour table and _skinBGs start at 0, so skin 1 uses entry 0
    // and skin 9 entry 8. Raising the upper bound needs another colour, or the lookup runs past
    // the table.
    for (int id = 1; id <= 9; ++id) {
        GameObject& bg = Element(board.transform(), std::string(game::SkinNameText(static_cast<game::SkinName>(id))) + "BG",
                                 {0, 0}, {760, 200});
        AddImage(bg, kSkinColours[id - 1]);
        // The nine backgrounds lie on top of each other at full size, so each starts hidden and
        // one can be shown for the current skin.
        bg.SetActive(false);
        collect._skinBGs.emplace_back(&bg);
    }
    GameObject& icon = engine::Engine::Current().CreateTemplate("PartIcon");
    engine::RectTransform::Of(icon).Place({0.5f, 0.5f}, {0, 0}, {110, 110});
    AddImage(icon, kWhite, engine::UISprites::Disc()).type = engine::Image::Type::Simple;
    collect._partPrefab = &icon;
    out.board = &board;
    out.collect = &collect;
    return out;
}

game::BonusLevel& BuildBonusLevel(const BonusBoard& board, GameObject* bodyUI, GameObject* armorUI,
                                  const std::vector<Transform*>& places) {
    GameObject& o = GameObject::Create("BonusLevel");
    auto& bonus = o.AddComponent<game::BonusLevel>();
    // The displays and the board's pointers are stored as given, without a null check.
    bonus._bodyUI = bodyUI;
    bonus._armorUI = armorUI;
    bonus._collectUI = board.board;
    bonus._skinCollectUI = board.collect;
    GameObject& sparkle = engine::Engine::Current().CreateTemplate("BonusPieceSparkle");
    // The effect is built as a child of the template, so a copy of the template brings its sparkle
    // along.
    CreateEffect(EffectKind::PickUp, &sparkle.transform());
    bonus._effectPS = &sparkle;
    // Places keep the caller's order and are not filtered; an empty list leaves the level without
    // points from here.
    for (Transform* place : places) bonus._skinPoints.emplace_back(place);
    return bonus;
}

}  // namespace content
