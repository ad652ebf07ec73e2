#pragma once
// Shows the house advertisements of the local advertising service: the bottom banner while one is
// wanted, and over everything an interstitial or rewarded advertisement with its countdown, a skip
// control once the interstitial may be skipped and a close control on rewarded ones. It takes the
// presses it covers, as a real full-screen advertisement does. Lives across scenes.
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

class AdvertisingOverlay : public Behaviour<AdvertisingOverlay> {
public:
    static constexpr const char* kTypeName = "AdvertisingOverlay";
    static constexpr int kSortingOrder = 1000;

    // The overlay on an object of its own that survives scene loads.
    static AdvertisingOverlay& Create();

    void Awake() override;
    void LateUpdate() override;

    // For tests and the bot: the controls as a player sees them.
    Button* skipButton() const { return skip_.get(); }
    Button* closeButton() const { return close_.get(); }
    bool fullScreenShown() const;
    bool bannerShown() const;
    GameObject* banner() const { return banner_.get(); }

private:
    void Build();
    void Sync();

    Ref<GameObject> banner_, screen_;
    Ref<Text> title_, countdown_;
    Ref<Button> skip_, close_;
};

}  // namespace engine
