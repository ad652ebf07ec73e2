/*
 * Builds a level scene's whole user interface in code, along with the break close-up's stage, the
 * scoreboard, the aiming arrow and the launch tools. BuildLevelPanels makes the canvas and the UI
 * component first, then runs one builder per panel; each stores its objects in the shared
 * LevelPanels and many also wire them into UI's fields. Order matters: later builders read what
 * earlier ones stored, and later panels lie over earlier ones. ConnectPlayer and
 * BuildBreakShowerStage take the finished LevelPanels. Arrow and tools are templates cached
 * through Refs, so they are rebuilt once their objects are gone.
 */
#include "content/panels/LevelPanels.h"
#include "content/panels/PanelKit.h"
#include "rewards/MoneyRewerdedButton.h"
#include "audio_fx/CheatPanel.h"
#include "audio_fx/MeterUsingScript.h"
#include "platform/ui/Meter.h"
#include "services/LinkOpener.h"
#include "services/OnlyIos.h"
#include "services/UIRateUs.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "rewards/RewardedAdButton.h"
#include "content/panels/ShopPanels.h"

#include <memory>
#include <string>

#include "audio_fx/SoundButton.h"
#include "audio_fx/VibrationButton.h"
#include "characters/Player.h"
#include "flow/BreakShower.h"
#include "flow/BreakShowerOnUI.h"
#include "flow/CannonPanel.h"
#include "flow/PowerBar.h"
#include "flow/ProcessBar.h"
#include "flow/PushPanel.h"
#include "flow/RevivalScreen.h"
#include "flow/StartPosition.h"
#include "flow/Tablo.h"
#include "flow/Tutorial.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "rewards/FinishPanel.h"
#include "shop/Shop.h"
#include "shop/WeaponsPanel.h"
#include "platform/engine/Engine.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISprites.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---------------------------------------------------------------- launch panel

void BuildLaunchPanel(Transform& canvas, LevelPanels& out) {
    // Needs out.ui to be set already, as the last lines write the panel's pieces into it.
    GameObject& panel = Stretched(canvas, "PushPanel");
    out.pushPanelObject = &panel;
    Transform& p = panel.transform();

    // Level caption and coin balance at the top.
    GameObject& level = Element(p, "LevelText", {0.5f, 1}, {0, -150}, {900, 140});
    engine::Text& levelText = AddLabel(level.transform(), "LEVEL 1", 96);
    levelText.outlineColor = {0, 0, 0, 0.5f};
    levelText.outlineWidth = 4;
    // The same balance text is given to the rewarded button here and to UI at the end, so both
    // work on one label.
    engine::Text& moneyText = *MakeMoneyBox(p, {1, 1}, {-50, -60}).text;
    // Coins for a rewarded advertisement, under the balance and clear of the level caption.
    GameObject& moreCoins = MakeButton(p, "MoreCoinsButton", {1, 1}, {-50, -305}, {300, 95}, kGreen, "");
    GameObject& offer = Element(moreCoins.transform(), "Offer", {1, 0.5f}, {-30, 0}, {200, 90});
    AddLabel(offer.transform(), "+30", 56, kWhite, engine::Text::Anchor::MiddleRight);
    GameObject& video = Element(moreCoins.transform(), "VideoIcon", {0, 0.5f}, {30, 0}, {80, 60});
    AddImage(video, kWhite, engine::UISprites::RoundedRect(12)).raycastTarget = false;
    moreCoins.AddComponent<game::RewardedAdButton>()._placement = "more_coins";
    auto& rewarded = moreCoins.AddComponent<game::MoneyRewerdedButton>();
    rewarded._moneyText = &moneyText.gameObject();
    rewarded._addMoneyText = &offer;

    // Buttons of the launch screen.
    GameObject& settings = MakeButton(p, "SettingsButton", {0, 1}, {50, -60}, {120, 120}, kShade, "", 56);
    GameObject& bars = Element(settings.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60});
    // Three strips at y = 22, 0 and -22 draw the menu icon without a picture file.
    for (int i = 0; i < 3; ++i) {
        GameObject& bar = Element(bars.transform(), "Bar", {0.5f, 0.5f}, {0, 22.0f - 22.0f * static_cast<float>(i)},
                                  {60, 11});
        AddImage(bar, kWhite, engine::UISprites::RoundedRect(5)).raycastTarget = false;
    }
    GameObject& shop = MakeButton(p, "ShopButton", {0, 0}, {50, 230}, {300, 150}, kBlue, "SHOP");
    // The badge hangs over the button's upper right corner and is a child of it, so it moves with
    // the button. PushPanel receives it below and decides whether it shows.
    GameObject& reminder = Element(shop.transform(), "Reminder", {1, 1}, {20, 20}, {64, 64});
    AddDisc(reminder, kRed).raycastTarget = false;
    AddLabel(reminder.transform(), "!", 46);
    GameObject& weapons = MakeButton(p, "WeaponsButton", {1, 0}, {-50, 230}, {300, 150}, kBlue, "TOOLS");
    out.shopButton = &shop;
    out.weaponsButton = &weapons;
    out.settingsButton = &settings;
    OnClick(settings, OnUI(&game::UI::OpenGDPR));
    OnClick(shop, OnUI(&game::UI::OpenShop));
    OnClick(weapons, OnUI(&game::UI::OpenWeapons));

    // The power bar, with the push control above it (both shown once the player has aimed).
    GameObject& barObject = Element(p, "PowerBar", {0.5f, 0}, {0, 300}, {820, 64});
    AddImage(barObject, kShade, engine::UISprites::RoundedRect(32));
    GameObject& fillObject = Element(barObject.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {800, 46});
    engine::Image& fill = AddImage(fillObject, kOrange, nullptr);
    // The bar grows by its fill amount while its rectangle keeps its full width, which gives the
    // marker a fixed length to travel along.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);
    GameObject& marker = Element(fillObject.transform(), "Marker", {0, 0.5f}, {0, 0}, {18, 96});
    AddImage(marker, kWhite, engine::UISprites::RoundedRect(8)).raycastTarget = false;
    // The marker is anchored to the left end of the fill. With the pivot in its middle, an x of 0
    // puts its centre on that end and not its edge, so its position matches the fill amount.
    RectTransform::Of(marker).pivot = {0.5f, 0.5f};
    GameObject& powerCaption = Element(barObject.transform(), "Caption", {0.5f, 0}, {0, -70}, {600, 60});
    AddLabel(powerCaption.transform(), "POWER", 44);
    auto& powerBar = barObject.AddComponent<game::PowerBar>();
    powerBar._fill = &fill;
    powerBar._hinde = &RectTransform::Of(marker);
    powerBar._speed = 1.25f;
    // The push button is a child of the bar, so the single SetActive below hides both, and showing
    // the bar brings both back.
    GameObject& push = MakeButton(barObject.transform(), "PushButton", {0.5f, 1}, {0, 190}, {500, 170}, kRed,
                                  "PUSH!", 90);
    barObject.SetActive(false);
    out.powerBar = &powerBar;
    out.pushButton = &push;

    // Start buttons and the bonus caption (start-button launch).
    GameObject& start = MakeButton(p, "StartButton", {0.5f, 0}, {0, 560}, {620, 190}, kGreen, "START", 96);
    // Lies exactly over the normal start button, so only one of the two should be shown at a time.
    // Both start hidden and both are handed to PushPanel.
    GameObject& startBonus = MakeButton(p, "StartButtonBonus", {0.5f, 0}, {0, 560}, {620, 190}, kGold, "START", 96);
    GameObject& bonusCaption = Element(p, "BonusText", {0.5f, 0}, {0, 800}, {900, 150});
    engine::Text& bonusText = AddLabel(bonusCaption.transform(), "BONUS LEVEL", 110, kGold);
    bonusText.outlineColor = {0, 0, 0, 0.45f};
    bonusText.outlineWidth = 4;
    start.SetActive(false);
    startBonus.SetActive(false);
    bonusCaption.SetActive(false);
    out.startButton = &start;
    out.startButtonBonus = &startBonus;

    auto& launch = panel.AddComponent<game::PushPanel>();
    launch._sensivity = 120;  // a drag across the screen turns the start camera a third of the way round
    launch._arrow = &ArrowTemplate();
    // The tools go in by the order of kTools, so an index into this list means the same tool as in
    // ToolMesh and StrikeController.
    for (engine::Animator* tool : LaunchToolTemplates()) launch._weapon.emplace_back(tool);
    launch._startButton = &start;
    launch._startButtonBonus = &startBonus;
    launch._bonusText = &bonusText;
    launch._powerBar = &powerBar;
    launch._reminder = &reminder;
    out.pushPanel = &launch;
    // The handlers keep a Ref in place of a plain pointer, so a click that comes after the panel
    // is destroyed finds null and does nothing.
    engine::Ref<game::PushPanel> self(&launch);
    OnClick(push, [self] {
        if (game::PushPanel* l = self.get()) l->Push();
    });
    // Both start buttons lead to the same call; the handler does not tell PushPanel which of them
    // was pressed.
    for (GameObject* b : {&start, &startBonus})
        OnClick(*b, [self] {
            if (game::PushPanel* l = self.get()) l->StartClick();
        });
    launch.OnEnable();  // the badge's first look, now that it is wired

    out.ui->_pushPanel = &panel;
    out.ui->_shopButton = &shop;
    out.ui->_weaponsButton = &weapons;
    out.ui->_settingsButton = &settings;
    out.ui->_moneyText = &moneyText;
    out.ui->_levelText = &levelText;
}

// ---------------------------------------------------------------- in-flight panel

// The body icon: one grey piece per body part and a red overlay over it that shows once it broke.
void BuildBodyIcon(Transform& parent, LevelPanels& out) {
    // Position of the piece's centre within the figure, and its size, in canvas units.
    struct Piece {
        Vector2 at, size;
    };
    // Body-part order: pelvis, left thigh, calf, foot, right thigh, calf, foot, torso, head, left arm,
    // forearm, hand, right arm, forearm, hand. The figure faces the player, so its left is on the right.
    const Piece pieces[game::UIBody::kBodyParts] = {
        {{0, -10}, {74, 34}},    {{22, -55}, {28, 56}},   {{22, -115}, {24, 56}},  {{26, -152}, {34, 14}},
        {{-22, -55}, {28, 56}},  {{-22, -115}, {24, 56}}, {{-26, -152}, {34, 14}}, {{0, 45}, {78, 72}},
        {{0, 118}, {54, 58}},    {{60, 52}, {26, 52}},    {{66, 0}, {22, 50}},     {{68, -36}, {22, 20}},
        {{-60, 52}, {26, 52}},   {{-66, 0}, {22, 50}},    {{-68, -36}, {22, 20}},
    };
    // Sets up UIBody and stores it in out.uiBody, which BuildGamePanel and BuildCannonPanel pass
    // on afterwards.
    GameObject& icon = Element(parent, "UIBody", {0, 1}, {40, -230}, {220, 360});
    AddImage(icon, kShade);
    GameObject& figure = Element(icon.transform(), "Figure", {0.5f, 0.5f}, {0, 15}, {200, 320});
    auto& body = icon.AddComponent<game::UIBody>();
    // The index of a piece is its body-part number. Left and right mirror each other in x: the
    // left thigh is at 22 and the right one at -22.
    for (int i = 0; i < game::UIBody::kBodyParts; ++i) {
        const Piece& piece = pieces[i];
        GameObject& base = Element(figure.transform(), "Part" + std::to_string(i), {0.5f, 0.5f}, piece.at, piece.size);
        AddImage(base, {0.85f, 0.88f, 0.92f, 0.9f}, engine::UISprites::RoundedRect(8)).raycastTarget = false;
        // The overlay is stretched over its grey piece, so it needs no position of its own. It is
        // hidden at first, which shows the part as whole.
        GameObject& overlay = Stretched(base.transform(), "Broken");
        AddImage(overlay, kRed, engine::UISprites::RoundedRect(8)).raycastTarget = false;
        overlay.SetActive(false);
        // Appended in body-part order, so overlay i belongs to part i; skipping a piece would
        // shift the ones after it.
        body._parts.emplace_back(&overlay);
    }
    GameObject& count = Element(icon.transform(), "Count", {0.5f, 0}, {0, -70}, {200, 80});
    body._countText = &AddLabel(count.transform(), "15", 64);
    out.uiBody = &body;
}

// The game panel's displays slide up out of sight on "Hide" and back on "Show".
std::shared_ptr<engine::AnimatorController> HudController() {
    // A weak pointer shares the controller among animators that are alive without keeping it alive
    // itself. Once the last owner lets go, lock() returns null and the next call builds it again.
    static std::weak_ptr<engine::AnimatorController> cache;
    if (auto made = cache.lock()) return made;
    constexpr float kSlide = 0.25f;
    const Vector3 away{0, 720, 0};
    auto clip = [&](const char* name, Vector3 from, Vector3 to, float length) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = false;
        // The empty path moves the object that carries the animator, here the displays' root, so
        // everything under it slides together.
        c->Move("", 0, from).Move("", length, to);
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    // This state holds the displays at rest. Its clip has the same start and end, so nothing moves
    // until a trigger comes.
    const int shown = controller->AddState("Shown", clip("Shown", Vector3(0), Vector3(0), 1));
    const int hide = controller->AddState("Hide", clip("Hide", Vector3(0), away, kSlide));
    const int show = controller->AddState("Show", clip("Show", away, Vector3(0), kSlide));
    using T = engine::AnimatorController::Test;
    // With -1 as the source the transition is tied to no single state, so Hide also works while
    // Show is still running. The last 0 makes the change immediate, with no blend.
    controller->AddTransition(-1, hide, {{"Hide", T::Trigger, 0}}, 0);
    controller->AddTransition(-1, show, {{"Show", T::Trigger, 0}}, 0);
    controller->defaultState = shown;
    // Stored in the weak cache only once it is complete, so a later call cannot pick up a
    // half-built controller.
    cache = controller;
    return controller;
}

// Builds the flight screen in two layers: the joystick directly under the panel, and the readouts
// under an animated child. It starts hidden and is also wired into UI.
void BuildGamePanel(Transform& canvas, LevelPanels& out) {
    GameObject& panel = Stretched(canvas, "GamePanel");
    out.gamePanel = &panel;
    // The stick floats wherever the finger goes down, under the displays.
    out.joystick = &engine::Joystick::Create(panel.transform(), 300);

    // The readouts have their own root so that the slide moves them out of sight without carrying
    // the joystick along.
    GameObject& hud = Stretched(panel.transform(), "Displays");
    auto& animator = hud.AddComponent<engine::Animator>();
    animator.SetController(HudController());
    Transform& h = hud.transform();

    // Speed, in km/h.
    GameObject& armor = Element(h, "Speedometer", {0.5f, 1}, {0, -170}, {520, 200});
    GameObject& speed = Element(armor.transform(), "Speed", {0.5f, 1}, {0, 0}, {520, 140});
    engine::Text& speedText = AddLabel(speed.transform(), "0", 120);
    speedText.outlineColor = {0, 0, 0, 0.5f};
    speedText.outlineWidth = 4;
    GameObject& unit = Element(armor.transform(), "Unit", {0.5f, 0}, {0, 0}, {300, 60});
    AddLabel(unit.transform(), "KM/H", 44);
    out.armorUI = &armor;

    // Progress from the launch platform (left) to the finish (right).
    GameObject& track = Element(h, "ProcessBar", {0.5f, 1}, {0, -90}, {860, 40});
    AddImage(track, kShade, engine::UISprites::RoundedRect(20));
    GameObject& fillObject = Element(track.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {840, 24});
    engine::Image& fill = AddImage(fillObject, kGreen, nullptr);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);
    GameObject& marker = Element(fillObject.transform(), "Marker", {0, 0.5f}, {0, 0}, {60, 60});
    // The pivot is centred for the same reason as on the power bar: at x = 0 the marker's middle
    // lies on the left end of the track.
    RectTransform::Of(marker).pivot = {0.5f, 0.5f};
    AddDisc(marker, kWhite).raycastTarget = false;
    // Anchored at the right end of the track and shifted 40 outwards, so the marker can reach the
    // end of the fill without covering the goal.
    GameObject& goal = Element(track.transform(), "Finish", {1, 0.5f}, {40, 0}, {56, 56});
    AddDisc(goal, kGold).raycastTarget = false;
    auto& progress = track.AddComponent<game::ProcessBar>();
    progress._fill = &fill;
    progress._arrow = &RectTransform::Of(marker);
    out.processBar = &progress;

    BuildBodyIcon(h, out);

    // The break close-up.
    // Below the speedometer, so a long speed never runs into it.
    GameObject& frame = Element(h, "BreakShower", {1, 1}, {-40, -400}, {360, 360});
    AddImage(frame, kWhite, engine::UISprites::RoundedRect(20)).raycastTarget = false;
    GameObject& pictureObject = Element(frame.transform(), "Picture", {0.5f, 0.5f}, {0, 0}, {330, 330});
    auto& raw = pictureObject.AddComponent<engine::RawImage>();
    raw.raycastTarget = false;
    auto& picture = frame.AddComponent<game::BreakShowerOnUI>();
    picture._image = &raw;
    // The texture is made here and kept by the picture component. BuildBreakShowerStage later
    // points its camera at it, so this panel has to be built before the stage.
    picture._renderTexture = engine::RenderTexture::Create(512, 512);
    out.breakPicture = &picture;

    panel.SetActive(false);
    out.ui->_gamePanel = &panel;
    out.ui->_joystick = out.joystick;
    // Valid because BuildBodyIcon has already run above.
    out.ui->UIBody = out.uiBody;
    out.ui->_speedometer = &speedText;
    out.ui->animator = &animator;
    // White while slow, through yellow to red at the fall-speed limit.
    out.ui->_speedometerGradient.times = {0, 0.6f, 1};
    // Colours and times are matched by index: white at 0, gold at 0.6, red at 1. The two lists
    // must keep the same length.
    out.ui->_speedometerGradient.colors = {kWhite, kGold, kRed};
}

// ---------------------------------------------------------------- cannon, revival, game over

void BuildCannonPanel(Transform& canvas, LevelPanels& out) {
    // Must run after BuildGamePanel, since the cannon takes the body icon from out.uiBody.
    GameObject& panel = Stretched(canvas, "CannonPanel");
    // The meter: an arc of zones under a swinging pointer; a tap on it fires at the pointer.
    GameObject& meter = MakeButton(panel.transform(), "CurvedMeter", {0.5f, 0}, {0, 380}, {760, 420}, kShade, "");
    // The colours are symmetric, with green in the middle, so equal swings to either side meet the
    // same zone.
    const Color zones[] = {kRed, kOrange, kGold, kGreen, kGold, kOrange, kRed};
    for (int i = 0; i < 7; ++i) {
        // Seven zones 14 degrees apart run from -42 to 42, and the green one at i = 3 stands
        // upright at 0.
        const float angle = -42.0f + 14.0f * static_cast<float>(i);
        GameObject& zone = Element(meter.transform(), "Zone", {0.5f, 0}, {0, 40}, {90, 330});
        // The pivot is at the foot, so the turn swings the zone like a clock hand. Only the tip
        // has an image, and the seven tips form the arc.
        RectTransform::Of(zone).pivot = {0.5f, 0};
        zone.transform().SetLocalEulerAngles({0, 0, angle});
        GameObject& tip = Element(zone.transform(), "Tip", {0.5f, 1}, {0, 0}, {86, 80});
        AddImage(tip, zones[i], engine::UISprites::RoundedRect(14)).raycastTarget = false;
    }
    GameObject& pointer = Element(meter.transform(), "Pointer", {0.5f, 0}, {0, 40}, {20, 300});
    // The pointer has the same foot as the zones, 40 above the meter's lower edge, so at equal
    // angles it points straight at a zone's tip.
    RectTransform::Of(pointer).pivot = {0.5f, 0};
    AddImage(pointer, kWhite, engine::UISprites::RoundedRect(8)).raycastTarget = false;
    GameObject& hub = Element(meter.transform(), "Hub", {0.5f, 0}, {0, 10}, {70, 70});
    AddDisc(hub, kWhite).raycastTarget = false;
    GameObject& caption = Element(panel.transform(), "Caption", {0.5f, 0}, {0, 850}, {800, 120});
    AddLabel(caption.transform(), "TAP TO FIRE!", 80, kGold);

    auto& cannon = panel.AddComponent<game::CannonPanel>();
    cannon._UIBody = out.uiBody;
    cannon._curvedMeter = &meter;
    cannon._pointer = &pointer.transform();
    engine::Ref<game::CannonPanel> self(&cannon);
    // The meter itself is the button, so a tap anywhere on it stops the pointer. The Ref covers a
    // tap after the panel is gone.
    OnClick(meter, [self] {
        if (game::CannonPanel* c = self.get()) c->Stop();
    });
    panel.SetActive(false);
    out.cannonPanel = &cannon;
    out.ui->_cannonPanel = &cannon;
}

void BuildRevivalScreen(Transform& canvas, LevelPanels& out) {
    // The backdrop object also carries the RevivalScreen component, so hiding the screen makes the
    // component inactive as well.
    GameObject& screen = Backdrop(canvas, "RevivalScreen", kDim);
    Transform& s = screen.transform();
    GameObject& title = Element(s, "Title", {0.5f, 0.5f}, {0, 520}, {900, 150});
    AddLabel(title.transform(), "REVIVE?", 120, kGold);
    GameObject& ring = Element(s, "Counter", {0.5f, 0.5f}, {0, 120}, {440, 440});
    // The pale ring stays whole as a background, while the green one of the same shape above it is
    // cut down by its fill amount.
    AddImage(ring, {1, 1, 1, 0.15f}, engine::UISprites::Ring()).type = engine::Image::Type::Simple;
    GameObject& indicatorObject = Stretched(ring.transform(), "Indicator");
    engine::Image& indicator = AddImage(indicatorObject, kGreen, engine::UISprites::Ring());
    indicator.type = engine::Image::Type::Filled;
    indicator.fillMethod = engine::Image::FillMethod::Radial360;
    indicator.fillOrigin = 2;
    indicator.raycastTarget = false;
    GameObject& timerObject = Element(ring.transform(), "Timer", {0.5f, 0.5f}, {0, 0}, {300, 220});
    engine::Text& timer = AddLabel(timerObject.transform(), "10", 180);
    GameObject& revive = MakeButton(s, "ReviveButton", {0.5f, 0.5f}, {0, -300}, {640, 190}, kGreen, "REVIVE", 84);
    GameObject& video = Element(revive.transform(), "VideoIcon", {0, 0.5f}, {40, 0}, {90, 70});
    AddImage(video, kWhite, engine::UISprites::RoundedRect(14)).raycastTarget = false;

    auto& revival = screen.AddComponent<game::RevivalScreen>();
    revival._timer = &timer;
    revival._counterIndicator = &indicator;
    // No click handler is set here; the component receives the Button itself, so the response to a
    // press is its own business.
    revival._reviveButton = revive.GetComponent<engine::Button>();
    screen.SetActive(false);
    out.revivalScreen = &revival;
    out.reviveButton = &revive;
    out.ui->_revivalScreen = &revival;
}

void BuildGameOverPanel(Transform& canvas, LevelPanels& out) {
    // This panel has no component of its own: UI gets a pointer to show it, and its one button
    // calls UI's RestartLevel.
    GameObject& panel = Backdrop(canvas, "GameOverPanel", kDim);
    GameObject& title = Element(panel.transform(), "Title", {0.5f, 0.5f}, {0, 300}, {1000, 180});
    AddLabel(title.transform(), "GAME OVER", 120, kRed);
    GameObject& restart =
        MakeButton(panel.transform(), "RestartButton", {0.5f, 0.5f}, {0, -150}, {600, 190}, kGreen, "RESTART", 84);
    OnClick(restart, OnUI(&game::UI::RestartLevel));
    panel.SetActive(false);
    out.gameOverPanel = &panel;
    out.restartButton = &restart;
    out.ui->_gameoverPanel = &panel;
}

// ---------------------------------------------------------------- settings, shop and weapons

// One toggle row: its caption and a round switch, a disc when on and a ring when off.
template <class Toggle>
void ToggleRow(Transform& page, const std::string& caption, float y) {
    // Sound and vibration rows differ only in the component type, so the type is a template
    // parameter. It has to offer _onImage and _offImage.
    GameObject& row = Element(page, caption, {0.5f, 0.5f}, {0, y}, {820, 170});
    AddImage(row, kShade);
    GameObject& label = Element(row.transform(), "Caption", {0, 0.5f}, {60, 0}, {500, 120});
    AddLabel(label.transform(), caption, 72, kWhite, engine::Text::Anchor::MiddleLeft);
    GameObject& knob = Element(row.transform(), "Switch", {1, 0.5f}, {-50, 0}, {120, 120});
    AddDisc(knob, kGreen);
    // The knob needs a Button to take clicks; the toggle component goes on the same object and
    // gets the two pictures it can show.
    knob.AddComponent<engine::Button>();
    auto& toggle = knob.AddComponent<Toggle>();
    toggle._onImage = engine::UISprites::Disc();
    toggle._offImage = engine::UISprites::Ring();
}

void BuildSettingsPanel(Transform& canvas, LevelPanels& out) {
    GameObject& panel = GameObject::Create("Settings", &canvas);
    // Page hands the close button back through its last argument, so this call has to come before
    // the click handler at the end uses that pointer.
    Page(panel, "SETTINGS", "", out.settingsCloseButton);
    ToggleRow<game::SoundButton>(panel.transform(), "SOUND", 200);
    ToggleRow<game::VibrationButton>(panel.transform(), "VIBRATION", -20);
    // The legal pages, and the purchases' restore control of the iOS build (gone here at once).
    auto& links = panel.AddComponent<game::LinkOpener>();
    // Both link buttons copy this Ref into their handlers and test it before the call.
    engine::Ref<game::LinkOpener> opener(&links);
    GameObject& privacy = MakeButton(panel.transform(), "PrivacyButton", {0.5f, 0.5f}, {-215, -260}, {400, 120}, kShade,
                                     "PRIVACY", 52);
    GameObject& terms = MakeButton(panel.transform(), "TermsButton", {0.5f, 0.5f}, {215, -260}, {400, 120}, kShade,
                                   "TERMS", 52);
    OnClick(privacy, [opener] {
        if (opener) opener->OpenPrivacyPolicy();
    });
    OnClick(terms, [opener] {
        if (opener) opener->OpenTermsOfUse();
    });
    MakeButton(panel.transform(), "RestorePurchases", {0.5f, 0.5f}, {0, -420}, {600, 110}, kShade, "RESTORE", 48)
        .AddComponent<game::OnlyIos>();
    out.privacyButton = &privacy;
    out.termsButton = &terms;
    OnClick(*out.settingsCloseButton, OnUI(&game::UI::CloseGDPR));
    out.settingsPanel = &panel;
    out.ui->_settings = &panel;
}

// ---------------------------------------------------------------- developer panels

// The cheat panel and the meter bench, drawn by the window's developer layer (F1).
game::CheatPanel& BuildDevPanels() {
    // Created at the top of the scene and not under the canvas, so these panels do not depend on
    // which game panel is showing.
    GameObject& o = GameObject::Create("DevPanels");
    auto& cheats = o.AddComponent<game::CheatPanel>();
    auto& bench = o.AddComponent<game::MeterUsingScript>();
    GameObject& curved = GameObject::Create("CurvedMeter", &o.transform());
    bench.curvedMeter = &curved.AddComponent<engine::Meter>();
    GameObject& straight = GameObject::Create("StraightMeter", &o.transform());
    auto& line = straight.AddComponent<engine::Meter>();
    // Only the straight meter gets a speed of its own; the curved one keeps the default of Meter.
    line.speed = 0.6f;
    bench.straightMeter = &line;
    bench._panel = &cheats;
    return cheats;
}

// ---------------------------------------------------------------- keys and gamepad

// Every panel of the launch screen and of the rewards answers the arrows, Enter and Esc (d-pad, A, B).
void AddPanelKeys(LevelPanels& out) {
    // Runs after the builders because it follows the pointers they stored, the reward panels'
    // included; a missing one would be a null dereference. Null is passed where a panel has no
    // button for closing it.
    AddKeys(*out.pushPanelObject, nullptr, out.shopButton);
    AddKeys(*out.settingsPanel, out.settingsCloseButton);
    AddKeys(*out.gameOverPanel, nullptr, out.restartButton);
    AddKeys(out.revivalScreen->gameObject(), nullptr, out.reviveButton);
    const RewardPanels& r = out.rewards;
    AddKeys(r.finishPanel->gameObject(), r.nextButton, r.nextButton);
    AddKeys(r.showcase->gameObject(), r.skipButton, &r.openSkinPartButton->gameObject());
    AddKeys(r.rateUsPrompt->gameObject(), r.rateUsPrompt->CloseButton.get(), r.rateUsPrompt->YesButton.get());
}

// ---------------------------------------------------------------- tutorial

void BuildTutorial(Transform& canvas, LevelPanels& out) {
    // Built asleep so that the tutorial wakes with its settings in place.
    GameObject& root = Stretched(canvas, "Tutorial");
    // Switching the root off before the component is added delays its start until SetActive(true)
    // below. Adding it to an active object would let it start with empty fields.
    root.SetActive(false);
    GameObject& panel = Stretched(root.transform(), "TutorialPanel");
    // The start camera centres the character: the hand points up at the middle of the screen.
    GameObject& hand = Element(panel.transform(), "Hand", {0.5f, 0.5f}, {90, -300}, {130, 130});
    AddDisc(hand, {1, 1, 1, 0.9f}).raycastTarget = false;
    GameObject& fingertip = Element(hand.transform(), "Tip", {0.5f, 1}, {0, 40}, {50, 110});
    AddImage(fingertip, {1, 1, 1, 0.9f}, engine::UISprites::RoundedRect(24)).raycastTarget = false;
    GameObject& handText = Element(hand.transform(), "Caption", {0.5f, 0}, {-60, -110}, {900, 100});
    AddLabel(handText.transform(), "TOUCH THE BODY TO AIM", 60);
    // The loop count of -1 repeats for ever, and Yoyo runs every second pass backwards, so the
    // hand swells to 1.15 and shrinks back once a second. The fingertip and the caption are its
    // children and pulse with it.
    engine::Tweens::Scale(hand.transform(), 1.15f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    GameObject& arrows = Stretched(panel.transform(), "Arrows");
    // The sign gives both the place and the symbol: -1 puts "<<" at x = -300, and 1 puts ">>" at
    // 300.
    for (int side : {-1, 1}) {
        GameObject& arrow = Element(arrows.transform(), side < 0 ? "Left" : "Right", {0.5f, 0.5f},
                                    {static_cast<float>(side) * 300, -200}, {200, 120});
        AddLabel(arrow.transform(), side < 0 ? "<<" : ">>", 130, kGold);
    }
    GameObject& swipe = Element(arrows.transform(), "Caption", {0.5f, 0.5f}, {0, -360}, {1000, 120});
    AddLabel(swipe.transform(), "SWIPE TO STEER", 80, kWhite);
    // The two hints belong to different moments, aiming and steering, so the arrows wait hidden
    // while the hand is visible.
    arrows.SetActive(false);

    auto& tutorial = root.AddComponent<game::Tutorial>();
    tutorial._tutorialPanel = &panel;
    tutorial._hand = &hand;
    tutorial._arrows = &arrows;
    // Must stay after the three assignments above, as this is what wakes the component.
    root.SetActive(true);
    out.tutorial = &tutorial;
    out.tutorialHand = &hand;
    out.tutorialArrows = &arrows;
}

// ---------------------------------------------------------------- launch tools

struct ToolLook {
    // Serves as the template object's name and, with "Strike" added, as the clip's name.
    const char* name;
    bool swing;       // swings over (about x) into the strike point; else thrusts along z
    float reach;      // pivot to striking face
};

// Models a tool in its own frame, where the origin is the pivot that the strike clip moves. Swung
// tools stand along +y with the head at their reach; thrust tools lie along -z behind the striking
// face. The index follows kTools, and any value outside 0 to 4 gives the sledgehammer.
engine::MeshPtr ToolMesh(int index) {
    using engine::MeshBuilder;
    MeshBuilder b("LaunchTool");
    const auto id = engine::math::Identity();
    const Color wood{0.62f, 0.42f, 0.24f, 1}, steel{0.72f, 0.75f, 0.8f, 1}, grip{0.15f, 0.15f, 0.18f, 1};
    switch (index) {
        case 0:  // boxing glove, thrust: the glove's face at z = 0
            b.Add(MeshBuilder::Icosphere(0.24f, 2, kRed), Vector3(0, 0, -0.24f), id, Vector3(1, 0.9f, 1.1f));
            b.Add(MeshBuilder::Cylinder(0.16f, 0.26f, 12, kWhite), Vector3(0, 0, -0.52f), engine::math::Euler(90, 0, 0));
            b.Add(MeshBuilder::Icosphere(0.1f, 1, kRed), Vector3(0.2f, 0.06f, -0.26f), id);
            break;
        case 1:  // bat along +y from the pivot
            b.Add(MeshBuilder::Cylinder(0.045f, 0.5f, 10, grip), Vector3(0, 0.25f, 0), id);
            // The cone is turned over so that it widens upwards, from its point at the grip's end,
            // y = 0.5, to 1.4. The ball of the same radius rounds off the top, and its centre at
            // 1.4 is the reach given in kTools.
            b.Add(MeshBuilder::Cone(0.11f, 0.9f, 12, wood), Vector3(0, 0.95f, 0), engine::math::Euler(180, 0, 0));
            b.Add(MeshBuilder::Sphere(0.11f, 12, 6, wood), Vector3(0, 1.4f, 0), id);
            break;
        case 2:  // hammer
            b.Add(MeshBuilder::Cylinder(0.05f, 1.1f, 10, wood), Vector3(0, 0.55f, 0), id);
            // The head's centre at 1.15 is the reach of this tool in kTools; moving one without
            // the other makes the hammer miss the strike point.
            b.Add(MeshBuilder::BevelledBox({0.3f, 0.3f, 0.55f}, 0.04f, steel), Vector3(0, 1.15f, 0), id);
            break;
        case 3:  // frying pan
            b.Add(MeshBuilder::Cylinder(0.045f, 0.7f, 10, grip), Vector3(0, 0.35f, 0), id);
            // The disc is turned to face along z, so its flat side comes down on the target when
            // the pan swings about x. Its rim reaches down to y = 0.66 and overlaps the handle's
            // end at 0.7.
            b.Add(MeshBuilder::Cylinder(0.34f, 0.08f, 18, {0.2f, 0.22f, 0.25f, 1}), Vector3(0, 1.0f, 0),
                  engine::math::Euler(90, 0, 0));
            break;
        case 4:  // spring-loaded glove, thrust
            // Six rings at z = -0.55 to -1.05 suggest a coil between the glove and the back plate
            // at -1.2. They are plain geometry and do not stretch during the strike.
            for (int i = 0; i < 6; ++i)
                b.Add(MeshBuilder::Torus(0.11f, 0.025f, 14, 6, steel), Vector3(0, 0, -0.55f - 0.1f * static_cast<float>(i)),
                      engine::math::Euler(90, 0, 0));
            b.Add(MeshBuilder::Icosphere(0.24f, 2, kGold), Vector3(0, 0, -0.24f), id, Vector3(1, 0.9f, 1.1f));
            b.Add(MeshBuilder::Box({0.4f, 0.4f, 0.12f}, grip), Vector3(0, 0, -1.2f), id);
            break;
        default:  // sledgehammer
            b.Add(MeshBuilder::Cylinder(0.06f, 1.5f, 10, wood), Vector3(0, 0.75f, 0), id);
            // The head is centred at the reach of 1.55 and covers y = 1.34 to 1.76, so the
            // handle's end at 1.5 is hidden inside it.
            b.Add(MeshBuilder::BevelledBox({0.42f, 0.42f, 0.8f}, 0.05f, {0.35f, 0.37f, 0.4f, 1}), Vector3(0, 1.55f, 0), id);
            break;
    }
    return b.BuildShared(true);
}

// The order is shared with the cases of ToolMesh and with the special case for index 4 in
// StrikeController, so a new tool has to be added in all three places. A thrust tool has no use
// for a reach and gets 0.
const ToolLook kTools[kLaunchToolCount] = {
    {"Glove", false, 0}, {"Bat", true, 1.4f}, {"Hammer", true, 1.15f},
    {"Pan", true, 1.0f}, {"SpringGlove", false, 0}, {"Sledgehammer", true, 1.55f},
};

// The strike: a wind-up, then the face reaches the strike point (the root) at 0.75 s, just before
// the launch's 0.8 s wait ends, and rests there.
std::shared_ptr<engine::AnimatorController> StrikeController(int index) {
    const ToolLook& look = kTools[index];
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::string(look.name) + "Strike";
    clip->length = 1.0f;
    clip->loop = false;
    if (look.swing) {
        // About x: the head goes from up and back over to straight ahead at the strike point.
        const Vector3 pivot{0, 0, -look.reach};
        // The pivot stands one reach behind the root and stays there. When the tool has turned to
        // 90 degrees, its +y points along +z and the head arrives at -reach + reach = 0. For the
        // bat that is -1.4 + 1.4. The path "Tool" has to match the child's name in
        // LaunchToolTemplates, or the clip finds nothing to move.
        clip->Move("Tool", 0, pivot);
        // The tool leans back from -10 to -45 degrees in 0.45 s and then sweeps 135 degrees in the
        // remaining 0.3 s, which makes the blow fast after a slow wind-up.
        clip->Rotate("Tool", 0, {-10, 0, 0}).Rotate("Tool", 0.45f, {-45, 0, 0}).Rotate("Tool", 0.75f, {90, 0, 0});
        // A small recoil: the tool gives back 6 degrees and, as the clip does not loop, stays
        // there.
        clip->Rotate("Tool", 1.0f, {84, 0, 0});
    } else {
        const float windUp = index == 4 ? -0.2f : -0.9f;  // the spring glove shoots out from close by
        // The wind-up draws back another 0.35 before the thrust. The plain glove goes from -0.9 to
        // -1.25 and the spring glove from -0.2 to -0.55.
        clip->Move("Tool", 0, {0, 0, windUp}).Move("Tool", 0.45f, {0, 0, windUp - 0.35f});
        // Both gloves reach z = 0 at 0.75 s, the same moment as the swung tools, and then settle
        // back by 0.08.
        clip->Move("Tool", 0.75f, {0, 0, 0}).Move("Tool", 1.0f, {0, 0, -0.08f});
    }
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Strike", clip);
    return controller;
}

}  // namespace

// ---------------------------------------------------------------- public builders

LevelPanels BuildLevelPanels(const LevelPanelsOptions& options) {
    LevelPanels out;
    GameObject& canvasObject = GameObject::Create("UI");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // Halfway between fitting the width and fitting the height, so the layout's scale takes both
    // into account on tall and on wide screens.
    canvas.matchWidthOrHeight = 0.5f;
    out.canvas = &canvasObject;
    // UI has to exist before the first builder runs, since the builders write into its fields
    // through out.ui.
    out.ui = &canvasObject.AddComponent<game::UI>();
    Transform& c = canvasObject.transform();

    BuildLaunchPanel(c, out);
    BuildGamePanel(c, out);
    // Over the launch and flight panels, under the modal ones.
    if (options.tutorial) BuildTutorial(c, out);
    // Follows BuildGamePanel, which creates the body icon that the cannon panel passes on.
    BuildCannonPanel(c, out);
    BuildRevivalScreen(c, out);
    BuildGameOverPanel(c, out);
    BuildSettingsPanel(c, out);
    ShopPanel shop = BuildShopPanel(c, *out.ui);
    out.shop = shop.shop;
    out.shopPanel = &shop.shop->gameObject();
    out.shopBackButton = shop.backButton;
    // The sheet is built for the same number of tools as LaunchToolTemplates returns.
    WeaponsSheet weapons = BuildWeaponsSheet(c, *out.ui, kLaunchToolCount);
    out.weapons = weapons.panel;
    out.weaponsPanel = &weapons.panel->gameObject();
    out.weaponsBackButton = weapons.backButton;
    out.rewards = BuildRewardPanels(c, options.camera);
    out.ui->_finishPanel = out.rewards.finishPanel;
    out.interReward = BuildInterRewardPanel(c);
    // Comes after the reward panels because their buttons get keys here too. The interstitial
    // panel is not in that list, as its own builder has already set its keys.
    AddPanelKeys(out);
    out.cheats = &BuildDevPanels();
    return out;
}

// Links a player to panels that are already built, so it can be called once both exist. The player
// gets the stick, a function that reads its direction, and the progress bar.
void ConnectPlayer(const LevelPanels& panels, game::Player& player, game::BreakShower* breakShower) {
    player._joystick = panels.joystick;
    // The function below may be called after the joystick is destroyed. The Ref then yields null
    // and the direction reads as zero, that is, no steering.
    engine::Ref<engine::Joystick> stick(panels.joystick);
    player.JoystickDirection = [stick] {
        engine::Joystick* j = stick.get();
        return j ? j->Direction() : Vector2(0);
    };
    player._processBar = panels.processBar;
    // Null is allowed and leaves the player's own setting untouched.
    if (breakShower) player._breakShower = breakShower;
}

// Builds a small separate stage with a figure and a camera that films it into the flight panel's
// picture. It reads panels.breakPicture, so the panels come first.
game::BreakShower& BuildBreakShowerStage(const LevelPanels& panels) {
    GameObject& stage = GameObject::Create("BreakShowerManager");
    auto& shower = stage.AddComponent<game::BreakShower>();
    // The figure: one piece per body part, dressed from the player's parts while it shows.
    GameObject& figure = GameObject::Create("Figure", &stage.transform());
    // The pieces get a filter and a renderer but no mesh yet. They are appended by body-part
    // number, so index i means the same part here and in the body icon.
    for (int i = 0; i < game::UIBody::kBodyParts; ++i) {
        GameObject& part = GameObject::Create("FigurePart" + std::to_string(i), &figure.transform());
        part.SetLayer(kBreakDisplayLayer);
        part.AddComponent<engine::MeshFilter>();
        part.AddComponent<engine::MeshRenderer>();
        shower._bounds.emplace_back(&part.transform());
    }
    // The camera looks at the stage's own position, where the broken part is put.
    GameObject& cam = GameObject::Create("BreakCamera", &stage.transform());
    cam.transform().SetLocalPosition({0.4f, 0.5f, -2.2f});
    // Comes after the position is set, since the direction is worked out from where the camera
    // stands.
    cam.transform().LookAt(stage.transform().position());
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    // The mask has a single bit, that of the display layer, so this camera draws the figure's
    // pieces and nothing of the level.
    camera.cullingMask = 1 << kBreakDisplayLayer;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = {0.16f, 0.2f, 0.3f, 1};
    // Cameras with a lower depth render first, so the texture is filled before a camera of higher
    // depth draws the frame.
    camera.depth = -10;
    // The camera writes into the very texture that the picture on the panel shows. Without a
    // picture no target is set.
    if (panels.breakPicture) camera.targetTexture = panels.breakPicture->_renderTexture;
    // Left asleep so that the close-up costs no rendering until the shower turns the camera on.
    cam.SetActive(false);
    shower._breakCam = &cam;
    shower._breakShowerOnUI = panels.breakPicture;
    return shower;
}

game::Tablo& BuildTablo(const Vector3& position, const Vector3& euler, Transform* parent) {
    GameObject& board = GameObject::Create("tablo", parent);
    // Position and angles are set in world space after the parent is given, so the arguments mean
    // the same with any parent.
    board.transform().SetPosition(position);
    board.transform().SetEulerAngles(euler);
    auto boardMaterial = engine::Material::Create({0.12f, 0.14f, 0.2f, 1});
    GameObject& face = GameObject::Create("Board", &board.transform());
    face.AddComponent<engine::MeshFilter>().mesh =
        std::make_shared<engine::Mesh>(engine::MeshBuilder::BevelledBox({1.9f, 0.95f, 0.12f}, 0.03f));
    face.AddComponent<engine::MeshRenderer>().SetMaterial(boardMaterial);
    GameObject& post = GameObject::Create("Post", &board.transform());
    // The post is 1.1 high around y = -1, so its top at -0.45 is just above the board's lower edge
    // at -0.475 and the two overlap.
    post.transform().SetLocalPosition({0, -1.0f, 0.05f});
    post.AddComponent<engine::MeshFilter>().mesh =
        std::make_shared<engine::Mesh>(engine::MeshBuilder::Cylinder(0.06f, 1.1f, 10, kGrey));
    post.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material::Create(kWhite));
    GameObject& lettering = GameObject::Create("Text", &board.transform());
    // The board's front face is at z = -0.06; the text floats 0.01 before it, since at the same
    // depth the two would flicker.
    lettering.transform().SetLocalPosition({0, 0, -0.07f});
    // No mesh is set here; the Tablo component gets this filter so that it can supply the
    // lettering.
    auto& letters = lettering.AddComponent<engine::MeshFilter>();
    lettering.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material::Create(kWhite, false, true));
    auto& tablo = board.AddComponent<game::Tablo>();
    tablo._text = &letters;
    return tablo;
}

Transform& ArrowTemplate() {
    // The template belongs to the engine and may be destroyed with it. The Ref then reads null and
    // the next call builds a new one, where a plain pointer would dangle.
    static engine::Ref<GameObject> cache;
    if (GameObject* made = cache.get()) return made->transform();
    using engine::MeshBuilder;
    GameObject& arrow = engine::Engine::Current().CreateTemplate("Arrow");
    // Points along +z: the tip touches the strike point, the shaft stands off the body.
    MeshBuilder b("Arrow");
    // The head covers z = 0 to 0.2 and the shaft -0.31 to 0.01, so the two overlap slightly and no
    // gap shows between them.
    b.Add(MeshBuilder::Cone(0.09f, 0.2f, 12, kRed), Vector3(0, 0, 0.1f), engine::math::Euler(90, 0, 0));
    b.Add(MeshBuilder::Cylinder(0.035f, 0.32f, 10, kRed), Vector3(0, 0, -0.15f), engine::math::Euler(90, 0, 0));
    arrow.AddComponent<engine::MeshFilter>().mesh = b.BuildShared(true);
    arrow.AddComponent<engine::MeshRenderer>().SetMaterial(engine::Material::Create(kWhite, false, true));
    cache = &arrow;
    return arrow.transform();
}

std::vector<engine::Animator*> LaunchToolTemplates() {
    static std::vector<engine::Ref<engine::Animator>> cache;
    std::vector<engine::Animator*> out;
    // The cache counts only as a whole. If it is empty or one animator has been destroyed, the
    // full set is rebuilt, which keeps index i on the tool kTools[i].
    bool alive = cache.size() == kLaunchToolCount;
    for (auto& t : cache) alive = alive && t;
    if (!alive) {
        cache.clear();
        // One white material is shared by the set, and the colours come from the meshes.
        auto material = engine::Material::Create(kWhite);
        for (int i = 0; i < kLaunchToolCount; ++i) {
            GameObject& root = engine::Engine::Current().CreateTemplate(kTools[i].name);
            // The mesh sits on a child so that the clip can move and turn the tool while the root
            // stays fixed at the strike point. The child's name is the path used in the clips.
            GameObject& tool = GameObject::Create("Tool", &root.transform());
            tool.AddComponent<engine::MeshFilter>().mesh = ToolMesh(i);
            auto& renderer = tool.AddComponent<engine::MeshRenderer>();
            renderer.SetMaterial(material);
            renderer.castShadows = true;
            auto& animator = root.AddComponent<engine::Animator>();
            animator.SetController(StrikeController(i));
            // Disabled so that the strike does not play by itself; whoever launches has to enable
            // the animator.
            animator.SetEnabled(false);
            // The preview shows the tool at rest in its wind-up pose.
            animator.Advance(0);
            root.AddComponent<game::StartPosition>();
            cache.emplace_back(&animator);
        }
    }
    // The caller gets plain pointers, which are good only while the templates live. Ask again in
    // place of storing them across a scene or engine change.
    for (auto& t : cache) out.push_back(t.get());
    return out;
}

}  // namespace content
