/*
 * Builds the advertising interface in code and then keeps it in step with the house advertising
 * service by polling. Awake builds the objects, and Sync, run there and in each LateUpdate, copies
 * the service's state into which objects are active and what they say. The buttons change nothing
 * here: they tell the service to skip or close, and the screen goes away at the next Sync that
 * finds no advertisement showing. The overlay keeps no advertisement state of its own, only
 * references to the objects it built.
 */
#include "platform/ui/AdvertisingOverlay.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/HouseAdvertising.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISprites.h"

namespace engine {

namespace {

// Null when the current advertising service is of another type; Sync then hides both the banner
// and the full screen.
HouseAdvertising* House() { return dynamic_cast<HouseAdvertising*>(&Services::Advertising()); }

RectTransform& Child(Transform& parent, const char* name) { return RectTransform::Of(GameObject::Create(name, &parent)); }

Text& Label(RectTransform& r, const std::string& s, float size, Color c) {
    auto& t = r.gameObject().AddComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.fontStyle = Text::FontStyle::Bold;
    t.alignment = Text::Anchor::MiddleCenter;
    t.color = c;
    return t;
}

Button& MakeButton(Transform& parent, const char* name, const char* caption, Vector2 anchor, Vector2 pos, Vector2 size,
                   Color face) {
    auto& r = Child(parent, name);
    r.Place(anchor, pos, size);
    auto& img = r.gameObject().AddComponent<Image>();
    img.sprite = UISprites::RoundedRectShaded(30);
    img.type = Image::Type::Sliced;
    img.color = face;
    // Sits on the same object as the image, so with no targetGraphic set the button tints that
    // image.
    auto& b = r.gameObject().AddComponent<Button>();
    auto& l = Child(r.transform(), "Label");
    l.Stretch();
    Label(l, caption, 54, {1, 1, 1, 1});
    return b;
}

}  // namespace

AdvertisingOverlay& AdvertisingOverlay::Create() {
    GameObject& o = GameObject::Create("AdvertisingOverlay");
    auto& a = o.AddComponent<AdvertisingOverlay>();
    DontDestroyOnLoad(o);
    return a;
}

void AdvertisingOverlay::Awake() {
    // The canvas marks the object as built, so a repeated Awake does not add a second set of
    // controls. Sync follows at once, so the new objects take the service's state before the first
    // LateUpdate.
    if (!GetComponent<Canvas>()) Build();
    Sync();
}

void AdvertisingOverlay::Build() {
    auto& canvas = gameObject().AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    Transform& root = transform();

    // The banner: a strip at the bottom, like a phone's banner advertisement.
    auto& banner = Child(root, "Banner");
    banner.Place({0.5f, 0}, {0, 0}, {1080, 150});
    auto& strip = banner.gameObject().AddComponent<Image>();
    strip.color = {0.1f, 0.12f, 0.2f, 1};  // opaque, as banners are: the game need not draw under it
    auto& bannerText = Child(banner.transform(), "Text");
    bannerText.Stretch();
    Label(bannerText, "RAGFALL  \xE2\x80\xA2  break every bone!", 46, {1, 0.85f, 0.3f, 1});
    banner_ = &banner.gameObject();

    // The full-screen advertisement.
    auto& screen = Child(root, "Advertisement");
    screen.Stretch();
    auto& dim = screen.gameObject().AddComponent<Image>();
    dim.color = {0.04f, 0.05f, 0.09f, 0.94f};
    auto& card = Child(screen.transform(), "Card");
    card.Place({0.5f, 0.5f}, {0, 80}, {860, 900});
    auto& cardImage = card.gameObject().AddComponent<Image>();
    cardImage.sprite = UISprites::RoundedRect(48);
    cardImage.type = Image::Type::Sliced;
    cardImage.color = {0.98f, 0.55f, 0.12f, 1};
    auto& title = Child(card.transform(), "Title");
    title.Place({0.5f, 1}, {0, -90}, {800, 140});
    title_ = &Label(title, "ADVERTISEMENT", 70, {1, 1, 1, 1});
    auto& pitch = Child(card.transform(), "Pitch");
    pitch.Place({0.5f, 0.5f}, {0, 0}, {760, 420});
    auto& pitchText = Label(pitch, "Ten skins to collect.\nHow far can you fall?", 58, {1, 1, 1, 1});
    pitchText.fontStyle = Text::FontStyle::Normal;
    auto& count = Child(card.transform(), "Countdown");
    count.Place({0.5f, 0}, {0, 60}, {300, 160});
    countdown_ = &Label(count, "", 110, {1, 1, 1, 1});
    skip_ = &MakeButton(screen.transform(), "Skip", "SKIP \xE2\x96\xB6", {0.5f, 0}, {0, 180}, {420, 150},
                        {0.2f, 0.62f, 0.95f, 1});
    // The service is looked up at the press, not captured, so the handler holds no pointer that
    // could outlive it. Close below works the same way.
    skip_->onClick.AddListener([] {
        if (HouseAdvertising* h = House()) h->Skip();
    });
    close_ = &MakeButton(screen.transform(), "Close", "\xE2\x9C\x95", {1, 1}, {-40, -60}, {130, 130},
                         {0.35f, 0.35f, 0.4f, 1});
    close_->onClick.AddListener([] {
        if (HouseAdvertising* h = House()) h->Close();
    });
    screen_ = &screen.gameObject();
}

void AdvertisingOverlay::LateUpdate() { Sync(); }

void AdvertisingOverlay::Sync() {
    HouseAdvertising* h = House();
    // Null both without a house service and while no full-screen advertisement is showing.
    const AdOverlay* ad = h ? h->showing() : nullptr;
    if (GameObject* b = banner_.get()) {
        bool on = h && h->bannerVisible();
        // SetActive is called just on a change, here and below, since this runs every frame.
        if (b->activeSelf() != on) b->SetActive(on);
        if (auto* r = b->GetComponent<RectTransform>(); r && h) {
            bool top = h->bannerPosition() == BannerPosition::TopCenter;
            // Anchor and pivot move together: at (0.5, 1) the strip hangs from the top edge, at
            // (0.5, 0) it stands on the bottom one. With the anchor alone at the top, the pivot at
            // its lower edge would put the whole strip above the screen.
            r->anchorMin = r->anchorMax = r->pivot = Vector2(0.5f, top ? 1.0f : 0.0f);
        }
    }
    GameObject* s = screen_.get();
    if (!s) return;
    if (s->activeSelf() != (ad != nullptr)) s->SetActive(ad != nullptr);
    if (!ad) return;
    if (Text* t = title_.get()) t->text = ad->kind == AdKind::Rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
    // Rounded up, so 2.1 seconds shows 3 and 0.4 shows 1; the number disappears once no time is
    // left.
    if (Text* c = countdown_.get())
        c->text = ad->secondsLeft > 0 ? std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) : "";
    if (Button* k = skip_.get()) {
        // An interstitial gets the skip button once the service allows it; a rewarded
        // advertisement gets the close button for as long as it shows.
        bool show = ad->kind == AdKind::Interstitial && ad->canSkip;
        if (k->gameObject().activeSelf() != show) k->gameObject().SetActive(show);
    }
    if (Button* c = close_.get()) {
        bool show = ad->kind == AdKind::Rewarded;
        if (c->gameObject().activeSelf() != show) c->gameObject().SetActive(show);
    }
}

// Looks at the whole hierarchy, so a switched-off overlay object counts as not shown even if the
// screen itself is active.
bool AdvertisingOverlay::fullScreenShown() const { return screen_ && screen_->activeInHierarchy(); }
bool AdvertisingOverlay::bannerShown() const { return banner_ && banner_->activeInHierarchy(); }

}  // namespace engine
