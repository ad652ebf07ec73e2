#pragma once
// The autoplay bot: plays the level scenes like a person. After every frame it looks at what the
// screen shows (which panel is open, where the character, the finish and the buttons are, the power
// bar's fill, the lottery's caption, the cannon meter's pointer) and queues the inputs a player could
// make for the next frame: presses, drags and taps at screen positions. It writes one JSON line per
// finished scene and a closing line. Each screen it plays has its own file in this folder.
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Rect.h"

namespace engine {
class GameObject;
}
namespace engine {
class AdvertisingOverlay;
}
namespace game {
class Enemy;
class BreakShower;
class BreakShowerOnUI;
class BonusLevelTutorial;
class InterstitialReward;
class LoaderData;
class SkinOfPartShowerPanel;
class UIRateUs;
}

struct AutoplayOptions {
    int firstLevel = 1;
    int lastLevel = 1;
    std::uint32_t seed = 1;
    float sceneSeconds = 600;  // real seconds one scene may take before the run gives up
    int attempts = 3;          // lost attempts at one level before the run gives up
    bool pictures = false;     // picture the moments of a level (window runs)
};

// A moment worth a picture, and the element on it that shows the expected panel.
struct AutoplayPicture {
    std::string name;     // "launch", "shop", "flight", "cannon", "finish"
    std::string element;  // the scene object that marks the panel
    engine::Rect rect;    // where it is, in screen pixels (origin bottom-left)
    engine::Color color;  // the colour it is drawn in
};

class AutoplayBot {
public:
    AutoplayBot(AutoplayOptions options, std::ostream& out);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;

    // Looks at the frame just finished and queues the inputs for the next one.
    void AfterFrame();
    // Every requested level is won, or the bot gave up.
    bool Done() const { return done_; }
    // Ends the run now (the caller ran out of time); writes the closing line once.
    void Close(const std::string& reason);
    // 0 only when every requested level was won.
    int ExitStatus() const;

    // Called when the coming frame should be pictured (pictures option).
    std::function<void(const AutoplayPicture&)> onPicture;
    const std::vector<AutoplayPicture>& pictures() const { return pictures_; }
    bool AllPicturesTaken() const;

private:
    // What the screen shows, the topmost first.
    enum class View {
        Nothing,
        Advertisement,
        RateUs,
        Showcase,
        FreePart,  // the interstitial reward panel
        Finish,
        GameOver,
        Revival,
        Cannon,
        Flight,
        Shop,
        Page,  // settings or weapons
        Launch,
    };

    // The scene being played and what it came to.
    struct SceneRun {
        std::string scene;
        int handle = -1;
        bool played = false;  // a level or bonus scene
        int levelBefore = 0;
        int breaks = 0, multiplyCircle = 1, multiply = 1, coins = 0;
        int coinsPicked = 0;  // coins of the level collected in flight
        double startTime = 0, lastTime = 0;
        long startFrame = 0, lastFrame = 0;
        std::chrono::steady_clock::time_point wallStart;
        bool bonus = false;
        std::vector<std::pair<int, int>> pieces;  // bonus pieces picked up: skin, body part
        std::vector<std::pair<int, int>> bought;  // skin pieces (skin, part) and tools (-1, tool) bought
        bool finishOpen = false, gameOverOpen = false;
        bool wentOn = false;    // pressed the control that leaves the finish panel
        bool restarted = false; // pressed restart on the game-over panel
        // The fights seen: enemies knocked off (pushed), enemies attacked by a weapon, the kind
        // of the last weapon picked up (empty: none).
        std::vector<engine::Ref<game::Enemy>> knockedOff;
        int attacked = 0;
        std::string weapon;
    };

    // Per scene: what the bot has done there.
    struct Progress {
        bool launchPictured = false, shopVisited = false, shopPictured = false;
        // Buying: a piece (skin, part) in the shop, then a tool in the weapons panel; -1 when none.
        bool shoppingDecided = false;
        int pieceSkin = -1, piecePart = -1, tool = -1;
        bool pieceBought = false, toolBought = false, wornPictured = false, weaponsPictured = false;
        bool piecePressed = false, toolPressed = false;
        long boughtFrame = 0;
        bool touchedBody = false, pushed = false;
        long touchReleaseFrame = -1;
        bool cannonTapped = false, cannonPictured = false, flightPictured = false, finishPictured = false;
        int breakShownFrames = 0;
        bool doubleTried = false, doubleWanted = false, offerWanted = false, offerTaken = false;
        bool bonusTaken = false, nextPressed = false, restartPressed = false, rateAnswered = false;
        int rateAnswer = -1;
        int revivesAsked = 0;
        bool lotterySeen = false;
        long lotterySince = 0;
        int lotteryBest = 0;
        long stuckSince = -1;
        float lastHeight = 0;
        long heightFrame = 0;
        long unstickUntil = -1;
        int unstickTurn = 0;  // tries since the body was caught
        float caughtHeight = 0;
        engine::Vector2 unstickDirection{0};
        float lastFill = 0;
        bool pointerSeen = false;
        float pointerAngle = 0;
    };

    void BeginScene();
    void EndScene();
    void Observe();
    void ObserveFights();
    void Act();
    View Look() const;
    static const char* ViewName(View view);
    void Write(const SceneRun& run, const std::string& outcome, int levelAfter);
    void Finish(bool complete, const std::string& reason);

    // The screens, one file each.
    void Advertisement();
    void RateUs();
    void Showcase();
    void FinishScreen();
    void GameOver();
    void Revival();
    void Cannon();
    void Flight();
    void Shop();
    void Page();
    void FreePart();
    // Buying (Buying.cpp): what to buy, the shop's and the weapons panel's presses.
    void DecideShopping();
    bool BuyInShop();
    bool BuyTool();
    bool BonusTutorialTap();
    void Launch();
    void Steer();
    engine::Vector2 JoystickPoint() const;
    static game::LoaderData* LoaderData();
    void Picture(const std::string& name, engine::GameObject* element, const engine::Color* color = nullptr);

    // Inputs.
    bool TapElement(engine::GameObject* element);
    void Tap(const engine::Vector2& at);
    void Press(const engine::Vector2& at);
    void Drag(const engine::Vector2& to);
    void Release();
    bool Ready() const { return frame_ >= readyAt_; }
    void Wait(int frames) { readyAt_ = std::max(readyAt_, frame_ + frames); }
    int Reaction();
    bool Chance(float p);

    AutoplayOptions options_;
    std::ostream& out_;
    std::mt19937 rng_;
    long frame_ = 0;
    long readyAt_ = 0;
    View view_ = View::Nothing;
    long viewSince_ = 0;
    SceneRun run_;
    Progress progress_;
    // What the screens are made of, looked up once (per scene, or once for the overlay that outlives them).
    engine::Ref<engine::AdvertisingOverlay> overlay_;
    engine::Ref<game::UIRateUs> rateUs_;
    engine::Ref<game::SkinOfPartShowerPanel> showcase_;
    engine::Ref<game::InterstitialReward> freePart_;
    engine::Ref<game::BonusLevelTutorial> bonusTutorial_;
    engine::Ref<game::BreakShowerOnUI> breakPicture_;
    engine::Ref<game::BreakShower> breakShower_;
    bool held_ = false;
    engine::Vector2 heldAt_{0}, pressedAt_{0};
    std::set<int> won_;
    int lostInARow_ = 0, lostLevel_ = 0;
    int scenes_ = 0, wins_ = 0, losses_ = 0;
    double totalSeconds_ = 0;
    long totalFrames_ = 0;
    bool done_ = false, complete_ = false, closed_ = false;
    int weaponSubscription_ = 0;
    std::vector<AutoplayPicture> pictures_;
};
