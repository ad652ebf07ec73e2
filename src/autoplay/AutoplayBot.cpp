/*
 * Plays the game from the outside, one step per frame, and keeps a record of every scene.
 * AfterFrame notices a change of scene, closes the old run and opens a new one, then observes the
 * game's state, checks the time limit and acts. Look names the screen in front, and Act calls the
 * one handler for it. The order matters: EndScene judges a run by the flags Observe stored on
 * earlier frames, because the old scene is no longer active by then.
 */
#include "autoplay/AutoplayBot.h"

#include "combat/Weapon.h"

#include "autoplay/ScreenQuery.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "rewards/FinishPanel.h"
#include "flow/BreakShower.h"
#include "flow/BreakShowerOnUI.h"
#include "flow/CannonPanel.h"
#include "flow/PushPanel.h"
#include "flow/RevivalScreen.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "save/LoaderData.h"
#include "rewards/BonusLevelTutorial.h"
#include "rewards/InterstitialReward.h"
#include "services/UIRateUs.h"

using namespace autoplay;

const char* AutoplayBot::ViewName(View view) {
    switch (view) {
        case View::Nothing: return "nothing on screen";
        case View::Advertisement: return "advertisement";
        case View::RateUs: return "rate-us prompt";
        case View::Showcase: return "part offer";
        case View::FreePart: return "free part panel";
        case View::Finish: return "finish panel";
        case View::GameOver: return "game over";
        case View::Revival: return "revival screen";
        case View::Cannon: return "cannon panel";
        case View::Flight: return "flight";
        case View::Shop: return "shop";
        case View::Page: return "settings or tools page";
        case View::Launch: return "launch panel";
    }
    return "?";
}

AutoplayBot::AutoplayBot(AutoplayOptions options, std::ostream& out)
    : options_(options), out_(out), rng_(options.seed * 2654435761u + 97u) {
    // Every approach of a carried weapon is an attack on an enemy.
    weaponSubscription_ = game::Weapon::PlayerWeaponActivated.Subscribe([this] { ++run_.attacked; });
}

AutoplayBot::~AutoplayBot() { game::Weapon::PlayerWeaponActivated.Unsubscribe(weaponSubscription_); }

// ---------------------------------------------------------------- the frame

void AutoplayBot::AfterFrame() {
    if (done_) return;
    ++frame_;
    if (engine::Engine::Current().activeSceneHandle() != run_.handle) {
        // A handle below zero means no run has begun yet, so there is nothing to close.
        if (run_.handle >= 0) EndScene();
        // EndScene can finish the whole session, and then no new run may be opened.
        if (done_) return;
        BeginScene();
    }
    Observe();
    // Time is counted in frames of fixed length, so a slow machine does not bring the limit
    // closer.
    if (run_.played && (frame_ - run_.startFrame) * kFrameSeconds > options_.sceneSeconds) {
        Write(run_, "timeout", LoaderData() ? LoaderData()->Level() : 0);
        // The run has its timeout written already; clearing this flag makes EndScene pass over it.
        run_.played = false;
        Finish(false, "scene took longer than " + std::to_string(static_cast<int>(options_.sceneSeconds)) + " s");
        return;
    }
    Act();
}

game::LoaderData* AutoplayBot::LoaderData() { return game::LoaderData::Instance.get(); }

void AutoplayBot::BeginScene() {
    // A fresh record clears the flags and counts of the scene before.
    run_ = SceneRun{};
    run_.handle = engine::Engine::Current().activeSceneHandle();
    run_.scene = engine::SceneManager::GetActiveScene().name;
    run_.played = IsPlayedScene(run_.scene);
    run_.bonus = Lower(run_.scene).find("bonus") != std::string::npos;
    run_.levelBefore = LoaderData() ? LoaderData()->Level() : 0;
    run_.startTime = run_.lastTime = engine::Time::time();
    run_.startFrame = run_.lastFrame = frame_;
    run_.wallStart = std::chrono::steady_clock::now();
    progress_ = Progress{};
    // The overlay is looked up again only when it is missing, while the panels below are sought
    // anew in every scene.
    if (!overlay_) overlay_ = engine::FindObjectOfType<engine::AdvertisingOverlay>(true);
    rateUs_ = engine::FindObjectOfType<game::UIRateUs>(true);
    showcase_ = engine::FindObjectOfType<game::SkinOfPartShowerPanel>(true);
    freePart_ = engine::FindObjectOfType<game::InterstitialReward>(true);
    bonusTutorial_ = engine::FindObjectOfType<game::BonusLevelTutorial>(true);
    breakPicture_ = engine::FindObjectOfType<game::BreakShowerOnUI>(true);
    breakShower_ = engine::FindObjectOfType<game::BreakShower>(true);
    // Both choices are drawn once per scene, so the bot does not change its mind from frame to
    // frame while a panel is open.
    progress_.doubleWanted = Chance(0.6f);
    progress_.offerWanted = Chance(0.5f);
    // Starting from Nothing makes the first real screen count as a change and earn its own pause.
    view_ = View::Nothing;
    // A finger still down belongs to the scene that went.
    if (held_) Release();
    readyAt_ = frame_ + Reaction();
}

void AutoplayBot::EndScene() {
    // Skips scenes that are not levels and runs already closed by the time limit.
    if (!run_.played) return;
    const int levelAfter = LoaderData() ? LoaderData()->Level() : 0;
    // An open finish outranks an open game-over panel; with neither, the scene was simply left.
    std::string outcome = run_.finishOpen ? "win" : run_.gameOverOpen ? "lose" : "left";
    Write(run_, outcome, levelAfter);
    if (outcome == "win") {
        // Bonus scenes do not count towards the requested levels, though winning one still ends a
        // losing streak.
        if (!run_.bonus) won_.insert(run_.levelBefore);
        lostInARow_ = 0;
    } else if (outcome == "lose") {
        // Only losses in a row on the same level add up: two on level 3 give 2, while level 3 and
        // then level 4 give 1.
        lostInARow_ = run_.levelBefore == lostLevel_ ? lostInARow_ + 1 : 1;
        lostLevel_ = run_.levelBefore;
        if (lostInARow_ >= options_.attempts) {
            Finish(false, "lost " + run_.scene + " " + std::to_string(lostInARow_) + " times");
            return;
        }
    }
    // Once the stored level has moved past the last requested one, each requested level must be
    // among the won. For levels 3 to 5 with only 3 and 5 won, the session fails.
    if (levelAfter > options_.lastLevel) {
        bool all = true;
        for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) all = all && won_.count(level);
        Finish(all, all ? "every requested level won" : "the stored level passed the requested ones unplayed");
    }
}

// Copies what the report needs on every frame, since the objects it reads may be gone once the
// scene changes.
void AutoplayBot::Observe() {
    run_.lastTime = engine::Time::time();
    run_.lastFrame = frame_;
    // The pieces flown onto the collection board, pending until the level is left.
    if (run_.bonus)
        if (game::LoaderData* store = LoaderData()) {
            // The list is rebuilt each frame, so pieces are not counted twice.
            run_.pieces.clear();
            for (const game::PickedUpBonusSkin& piece : store->_collectedBonusPartIndexes)
                run_.pieces.emplace_back(piece._skinIndex, piece._partIndex);
        }
    game::UI* ui = game::UI::Instance.get();
    // Without a UI the figures of the last frame stand.
    if (!ui) return;
    ObserveFights();
    // The body counts what is left, so the breaks are the difference: 10 at most with 7 left gives
    // 3.
    if (game::UIBody* body = ui->UIBody.get()) run_.breaks = body->MaxCount() - body->Count();
    if (game::General* hub = game::General::Instance.get()) {
        run_.coinsPicked = hub->CoinsPicked;
        if (game::FinishPoint* finish = hub->FinishPoint.get()) {
            run_.multiply = finish->Multiply();
            run_.multiplyCircle = finish->MultiplyCircle();
        }
    }
    game::FinishPanel* panel = ui->FinishPanel();
    if (panel) run_.coins = panel->CoinsPaid();
    // The part offer belongs to the finish as well.
    run_.finishOpen = (panel && panel->isActiveAndEnabled()) || view_ == View::Showcase;
    // This flag and finishOpen decide the outcome in EndScene. Observe runs before Act, so the
    // view tested above is the one from the previous frame.
    run_.gameOverOpen = Shown(ui->_gameoverPanel);
}

// ---------------------------------------------------------------- what the screen shows

AutoplayBot::View AutoplayBot::Look() const {
    // Tested before the UI is fetched, so an advertisement is recognised even in a scene that has
    // none.
    if (engine::AdvertisingOverlay* overlay = overlay_.get(); overlay && overlay->fullScreenShown())
        return View::Advertisement;
    game::UI* ui = game::UI::Instance.get();
    if (!ui) return View::Nothing;
    if (Shown(rateUs_)) return View::RateUs;
    if (Shown(showcase_)) return View::Showcase;
    // The test is on the panel this object owns, not on the object itself.
    if (game::InterstitialReward* free = freePart_.get(); free && Shown(free->_skinPanel)) return View::FreePart;
    if (game::FinishPanel* finish = ui->FinishPanel(); finish && finish->isActiveAndEnabled()) return View::Finish;
    if (Shown(ui->_gameoverPanel)) return View::GameOver;
    if (Shown(ui->_revivalScreen)) return View::Revival;
    if (Shown(ui->_cannonPanel)) return View::Cannon;
    if (Shown(ui->_gamePanel)) return View::Flight;
    if (Shown(ui->Shop())) return View::Shop;
    if (Shown(ui->_settings) || Shown(ui->Weapons())) return View::Page;
    if (Shown(ui->PushPanel())) return View::Launch;
    return View::Nothing;
}

void AutoplayBot::Act() {
    const View view = Look();
    // Runs once per change of screen; while the same view stays up, only the handler below is
    // called.
    if (view != view_) {
        // A person takes a moment to take in a new screen; the steering finger lifts when the
        // flight ends.
        if (view_ == View::Flight && held_) Release();
        // Set only after the check above, which needs the old view to know that a flight has just
        // ended.
        view_ = view;
        viewSince_ = frame_;
        if (view == View::Finish)
            engine::Log::Debug("Autoplay: ", ViewName(view), " in ", run_.scene, " (doubling ",
                              progress_.doubleWanted ? "wanted" : "not wanted", ", a part offer ",
                              progress_.offerWanted ? "taken" : "skipped", ")");
        else
            engine::Log::Debug("Autoplay: ", ViewName(view), " in ", run_.scene);
        Wait(Reaction());
        // The count of revivals asked for starts again with every change of screen.
        progress_.revivesAsked = 0;
    }
    // A tap lifts its finger a frame later by itself; a held finger is released by its owner.
    switch (view_) {
        case View::Advertisement: Advertisement(); break;
        case View::RateUs: RateUs(); break;
        case View::Showcase: Showcase(); break;
        case View::FreePart: FreePart(); break;
        case View::Finish: FinishScreen(); break;
        case View::GameOver: GameOver(); break;
        case View::Revival: Revival(); break;
        case View::Cannon: Cannon(); break;
        case View::Flight: Flight(); break;
        case View::Shop: Shop(); break;
        case View::Page: Page(); break;
        case View::Launch: Launch(); break;
        case View::Nothing: break;
    }
}
