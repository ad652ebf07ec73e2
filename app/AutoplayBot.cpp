/*
 * Plays the game by itself, one step per rendered frame, and writes one JSON line per played scene
 * plus a closing line. AfterFrame drives it: a changed scene handle ends the old run and begins a
 * new one, Observe copies the game's state into run_, then Act works out which screen is up and
 * hands control to that screen's method. Decisions for the current scene live in progress_ and are
 * reset with it. Input goes through a single simulated finger, tracked by held_, so a tap is
 * refused while a finger is down. Once Finish has run, later frames do nothing.
 */
#include "AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/BreakShower.h"
#include "flow/BreakShowerOnUI.h"
#include "flow/CannonPanel.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/PowerBar.h"
#include "flow/PushPanel.h"
#include "flow/RevivalScreen.h"
#include "flow/Tutorial.h"
#include "flow/UI.h"
#include "flow/UIBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "rewards/FinishPanel.h"
#include "rewards/LotteryBar.h"
#include "rewards/RewardedAdButton.h"
#include "rewards/SkinOfPartShowerPanel.h"
#include "save/LoaderData.h"
#include "services/UIRateUs.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Scene time limits count frames at this fixed length, so they depend on the number of frames
// played and not on how fast the machine runs them.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Gives the GameObject behind a reference, whether it refers to the object itself or to a
// component on it. An empty reference gives null, which Shown then reads as not shown.
template <class T>
GameObject* ObjectOf(const engine::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return ref.get();
    } else {
        T* c = ref.get();
        return c ? &c->gameObject() : nullptr;
    }
}

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
template <class T>
bool Shown(const engine::Ref<T>& ref) {
    return Shown(ObjectOf(ref));
}

// Depth-first search by exact name; the root itself is not compared. A match deep under an earlier
// child is found before a later direct child of the same name, so sibling order matters when names
// repeat.
GameObject* FindChild(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* t : root->transform().children()) {
        GameObject& c = t->gameObject();
        if (c.name() == name) return &c;
        if (GameObject* deeper = FindChild(&c, name)) return deeper;
    }
    return nullptr;
}

// Walks up the parents from o, counting o itself as within. TapElement and Steer use it to accept
// a hit on a label or icon that sits inside the wanted element.
bool IsWithin(const GameObject* o, const GameObject* root) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first test is a case-sensitive prefix, so "Level 12" counts and "My Level 12" does not. The
// second finds "bonus" anywhere in any case. Other scenes are stepped through but get no summary
// line.
bool IsPlayedScene(const std::string& name) {
    return name.rfind("Level ", 0) == 0 || Lower(name).find("bonus") != std::string::npos;
}

// A whole number at the start of a caption ("185", "TAKE 185" reads from the first digit).
int NumberIn(const std::string& text) {
    // A caption without digits gives 0. Reading stops at the first character after the number, so
    // "x2.5" gives 2.
    auto digit = std::find_if(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return digit == text.end() ? 0 : std::atoi(&*digit);
}

// An angle in degrees, -180..180.
float Signed(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, and -200 becomes 160.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// Falls back to opaque white when there is no object or it carries no graphic.
engine::Color ColorOf(const GameObject* o) {
    if (auto* g = o ? o->GetComponent<engine::Graphic>() : nullptr) return g->color;
    return {1, 1, 1, 1};
}

}  // namespace

const char* AutoplayBot::ViewName(View view) {
    switch (view) {
        case View::Nothing: return "nothing on screen";
        case View::Advertisement: return "advertisement";
        case View::RateUs: return "rate-us prompt";
        case View::Showcase: return "part offer";
        case View::Finish: return "finish panel";
        case View::GameOver: return "game over";
        case View::Revival: return "revival screen";
        case View::Cannon: return "cannon panel";
        case View::Flight: return "flight";
        case View::Shop: return "shop";
        case View::Page: return "settings or tools page";
        case View::Launch: return "launch panel";
    }
    // Reached only by a value outside the enumeration, since the switch returns for the named
    // views it lists.
    return "?";
}

// The stream is not copied, so it must outlive the bot. The seed fixes the sequence of random
// draws, which is what makes a run repeatable, provided the draws are made in the same order.
AutoplayBot::AutoplayBot(AutoplayOptions options, std::ostream& out)
    : options_(options), out_(out), rng_(options.seed * 2654435761u + 97u) {}

// ---------------------------------------------------------------- the frame

void AutoplayBot::AfterFrame() {
    if (done_) return;
    ++frame_;
    // A negative handle means that no scene has begun yet, so there is nothing to end on the first
    // frame. EndScene runs before Observe, so the record still holds the values from the old
    // scene's last frame.
    if (engine::Engine::Current().activeSceneHandle() != run_.handle) {
        if (run_.handle >= 0) EndScene();
        // EndScene may have closed the whole run, after the last level or too many losses; a new
        // scene must not be started then.
        if (done_) return;
        BeginScene();
    }
    Observe();
    // With a limit of 120 seconds this fires once more than 7200 frames have passed. Clearing
    // played marks the scene as already written.
    if (run_.played && (frame_ - run_.startFrame) * kFrameSeconds > options_.sceneSeconds) {
        Write(run_, "timeout", LoaderData() ? LoaderData()->Level() : 0);
        run_.played = false;
        Finish(false, "scene took longer than " + std::to_string(static_cast<int>(options_.sceneSeconds)) + " s");
        return;
    }
    Act();
}

// May be null, so callers test it and record level 0 when there is no store.
game::LoaderData* AutoplayBot::LoaderData() { return game::LoaderData::Instance.get(); }

void AutoplayBot::BeginScene() {
    // Everything gathered or decided for the previous scene is dropped here, so EndScene must have
    // written its record first.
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
    // The advertising overlay is looked up only while the reference is empty, whereas the
    // references below are searched for again in each scene.
    if (!overlay_) overlay_ = engine::FindObjectOfType<engine::AdvertisingOverlay>(true);
    rateUs_ = engine::FindObjectOfType<game::UIRateUs>(true);
    showcase_ = engine::FindObjectOfType<game::SkinOfPartShowerPanel>(true);
    breakPicture_ = engine::FindObjectOfType<game::BreakShowerOnUI>(true);
    breakShower_ = engine::FindObjectOfType<game::BreakShower>(true);
    // Both wishes are drawn once per scene and kept; drawing them per frame would make a refusal
    // turn into a yes within moments.
    progress_.doubleWanted = Chance(0.6f);
    progress_.offerWanted = Chance(0.5f);
    // Observe treats a showcase view as part of the finish, so a view left over from the old scene
    // would mark the new one as finished on its first frame.
    view_ = View::Nothing;
    // A finger still down belongs to the scene that went.
    if (held_) Release();
    readyAt_ = frame_ + Reaction();
}

// Turns the last observed state into an outcome. The finish is tested before the game-over panel,
// and a scene left with neither open is recorded as "left", which changes neither the won levels
// nor the losing streak.
void AutoplayBot::EndScene() {
    if (!run_.played) return;
    const int levelAfter = LoaderData() ? LoaderData()->Level() : 0;
    std::string outcome = run_.finishOpen ? "win" : run_.gameOverOpen ? "lose" : "left";
    Write(run_, outcome, levelAfter);
    if (outcome == "win") {
        // A bonus win ends a losing streak but is not entered as a won level, because it would
        // otherwise stand in for the level stored at that moment.
        if (!run_.bonus) won_.insert(run_.levelBefore);
        lostInARow_ = 0;
    } else if (outcome == "lose") {
        // The streak only grows while the same level is lost: losing level 5 three times counts 1,
        // 2, 3, and a loss on level 6 after that starts again at 1.
        lostInARow_ = run_.levelBefore == lostLevel_ ? lostInARow_ + 1 : 1;
        lostLevel_ = run_.levelBefore;
        if (lostInARow_ >= options_.attempts) {
            Finish(false, "lost " + run_.scene + " " + std::to_string(lostInARow_) + " times");
            return;
        }
    }
    // Passing the last requested level ends the run either way. For levels 1 to 3 and a stored
    // level of 4, success needs 1, 2 and 3 all in won_; a level that was skipped makes the run
    // fail.
    if (levelAfter > options_.lastLevel) {
        bool all = true;
        for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) all = all && won_.count(level);
        Finish(all, all ? "every requested level won" : "the stored level passed the requested ones unplayed");
    }
}

// Takes its readings every frame because the scene's objects can be gone by the time EndScene
// writes the record. Where an object is missing, the value from an earlier frame stays.
void AutoplayBot::Observe() {
    run_.lastTime = engine::Time::time();
    run_.lastFrame = frame_;
    // The pieces flown onto the collection board, pending until the level is left.
    if (run_.bonus)
        if (game::LoaderData* store = LoaderData()) {
            // The list is rebuilt from the store each time, so pieces are not counted again on the
            // next frame.
            run_.pieces.clear();
            for (const game::PickedUpBonusSkin& piece : store->_collectedBonusPartIndexes)
                run_.pieces.emplace_back(piece._skinIndex, piece._partIndex);
        }
    game::UI* ui = game::UI::Instance.get();
    // Without a UI the panel flags also keep their last values, which lets the outcome survive the
    // end of the scene.
    if (!ui) return;
    if (game::UIBody* body = ui->UIBody.get()) run_.breaks = body->MaxCount() - body->Count();
    if (game::General* hub = game::General::Instance.get())
        if (game::FinishPoint* finish = hub->FinishPoint.get()) {
            run_.multiply = finish->Multiply();
            run_.multiplyCircle = finish->MultiplyCircle();
        }
    game::FinishPanel* panel = ui->FinishPanel();
    if (panel) run_.coins = panel->CoinsPaid();
    // The part offer belongs to the finish as well.
    run_.finishOpen = (panel && panel->isActiveAndEnabled()) || view_ == View::Showcase;
    run_.gameOverOpen = Shown(ui->_gameoverPanel);
}

// Writes one scene's line and adds it to the totals. Callers pass the outcome and see to it that a
// scene is written once. Outcomes other than "win" and "lose" count as scenes but as neither won
// nor lost.
void AutoplayBot::Write(const SceneRun& run, const std::string& outcome, int levelAfter) {
    const double seconds = std::round((run.lastTime - run.startTime) * 100) / 100;
    // Both ends are included: a scene that starts and ends on frame 100 lasted one frame.
    const long frames = run.lastFrame - run.startFrame + 1;
    nlohmann::ordered_json line;
    line["scene"] = run.scene;
    line["level_before"] = run.levelBefore;
    line["level_after"] = levelAfter;
    line["breaks"] = run.breaks;
    line["MultiplyCircle"] = run.multiplyCircle;
    line["Multiply"] = run.multiply;
    line["coins"] = run.coins;
    if (run.bonus) {
        nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
        for (const auto& [skin, part] : run.pieces) pieces.push_back({skin, part});
        line["pieces"] = pieces;
    }
    line["seconds"] = seconds;
    line["frames"] = frames;
    line["outcome"] = outcome;
    // endl flushes, so finished lines are already out if the process stops early.
    out_ << line.dump() << std::endl;
    // How long it took here, which no two runs share: a log line, not part of the summary.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    engine::Log::Info("Autoplay: ", run.scene, " played ", frames, " frames in ", wall, " s");
    ++scenes_;
    if (outcome == "win") ++wins_;
    if (outcome == "lose") ++losses_;
    // The rounded seconds are added, so the closing total agrees with the sum of the lines written
    // before it.
    totalSeconds_ += seconds;
    totalFrames_ += frames;
}

// The first call decides the result and later ones are ignored. It lifts a held finger so that the
// game is not left with a touch that nobody ends.
void AutoplayBot::Finish(bool complete, const std::string& reason) {
    if (closed_) return;
    closed_ = done_ = true;
    complete_ = complete;
    if (held_) Release();
    nlohmann::ordered_json line;
    line["closing"] = true;
    line["levels"] = std::to_string(options_.firstLevel) + "-" + std::to_string(options_.lastLevel);
    line["scenes"] = scenes_;
    line["won"] = wins_;
    line["lost"] = losses_;
    line["level"] = LoaderData() ? LoaderData()->Level() : 0;
    line["money"] = LoaderData() ? LoaderData()->Money() : 0;
    line["seconds"] = std::round(totalSeconds_ * 100) / 100;
    line["frames"] = totalFrames_;
    line["result"] = complete ? "won" : "failed";
    line["reason"] = reason;
    out_ << line.dump() << std::endl;
}

// Ends the run from outside. A scene still being played gets its "unfinished" line before the
// closing one; after an earlier Finish this does nothing.
void AutoplayBot::Close(const std::string& reason) {
    if (closed_) return;
    if (run_.played) {
        Write(run_, "unfinished", LoaderData() ? LoaderData()->Level() : 0);
        run_.played = false;
    }
    Finish(false, reason);
}

// Zero needs every requested level won and, when pictures were asked for, all of them taken.
int AutoplayBot::ExitStatus() const { return complete_ && (!options_.pictures || AllPicturesTaken()) ? 0 : 1; }

// These names must match the ones passed to Picture; a renamed or added picture has to be changed
// in both places.
bool AutoplayBot::AllPicturesTaken() const {
    for (const char* name : {"launch", "shop", "flight", "cannon", "finish"})
        if (std::none_of(pictures_.begin(), pictures_.end(), [&](const AutoplayPicture& p) { return p.name == name; }))
            return false;
    return true;
}

// Gives 15 to 30 frames, a quarter to half a second at 60 frames per second. Each call uses up a
// random draw, so an added call shifts all later choices for the same seed.
int AutoplayBot::Reaction() { return 15 + static_cast<int>(rng_() % 16); }

// Works in thousandths: for 0.6 the draws 0 to 599 are a yes. A chance of 0 is never met and 1
// always is.
bool AutoplayBot::Chance(float p) { return static_cast<float>(rng_() % 1000) < p * 1000; }

// ---------------------------------------------------------------- what the screen shows

AutoplayBot::View AutoplayBot::Look() const {
    // The order of the tests is the priority, since several panels can be active together: what
    // would cover the others is asked first, and the launch panel comes last.
    if (engine::AdvertisingOverlay* overlay = overlay_.get(); overlay && overlay->fullScreenShown())
        return View::Advertisement;
    game::UI* ui = game::UI::Instance.get();
    if (!ui) return View::Nothing;
    if (Shown(rateUs_)) return View::RateUs;
    if (Shown(showcase_)) return View::Showcase;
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
    // On a change, the clock for the view restarts and a reaction pause begins. viewSince_ is also
    // what the picture delays count from.
    if (view != view_) {
        // A person takes a moment to take in a new screen; the steering finger lifts when the
        // flight ends.
        if (view_ == View::Flight && held_) Release();
        view_ = view;
        viewSince_ = frame_;
        if (view == View::Finish)
            engine::Log::Info("Autoplay: ", ViewName(view), " in ", run_.scene, " (doubling ",
                              progress_.doubleWanted ? "wanted" : "not wanted", ", a part offer ",
                              progress_.offerWanted ? "taken" : "skipped", ")");
        else
            engine::Log::Info("Autoplay: ", ViewName(view), " in ", run_.scene);
        Wait(Reaction());
        // Lets a revival be asked for again when its screen returns after another view.
        progress_.revivesAsked = 0;
    }
    // A tap lifts its finger a frame later by itself; a held finger is released by its owner.
    switch (view_) {
        case View::Advertisement: Advertisement(); break;
        case View::RateUs: RateUs(); break;
        case View::Showcase: Showcase(); break;
        case View::Finish: FinishScreen(); break;
        case View::GameOver:
            // The flag lasts for the scene, so once a press has gone through it is not repeated
            // while the new scene loads.
            if (Ready() && !progress_.restartPressed) {
                if (game::UI* ui = game::UI::Instance.get())
                    if (TapElement(FindChild(ui->_gameoverPanel.get(), "RestartButton"))) progress_.restartPressed = true;
            }
            break;
        case View::Revival:
            // One successful press per appearance of the screen; while the button is not
            // interactable nothing is counted, and it is tried again on later frames.
            if (Ready() && progress_.revivesAsked == 0) {
                game::UI* ui = game::UI::Instance.get();
                game::RevivalScreen* screen = ui ? ui->_revivalScreen.get() : nullptr;
                engine::Button* revive = screen ? screen->_reviveButton.get() : nullptr;
                if (revive && revive->IsInteractable() && TapElement(&revive->gameObject())) ++progress_.revivesAsked;
            }
            break;
        case View::Cannon: Cannon(); break;
        case View::Flight: Flight(); break;
        case View::Shop:
            if (game::UI* ui = game::UI::Instance.get()) {
                // The shop is left only after its picture is taken, 20 frames after it opened.
                // Without pictures it is left as soon as the bot is ready.
                if (options_.pictures && !progress_.shopPictured) {
                    if (frame_ - viewSince_ >= 20) {
                        Picture("shop", ui->Shop());
                        progress_.shopPictured = true;
                        Wait(10);
                    }
                } else if (Ready()) {
                    TapElement(FindChild(ui->Shop(), "BackButton"));
                    Wait(Reaction());
                }
            }
            break;
        case View::Page:
            if (game::UI* ui = game::UI::Instance.get(); ui && Ready()) {
                GameObject* page = Shown(ui->_settings) ? ui->_settings.get() : ui->Weapons();
                TapElement(FindChild(page, "BackButton"));
                Wait(Reaction());
            }
            break;
        case View::Launch: Launch(); break;
        case View::Nothing: break;
    }
}

// ---------------------------------------------------------------- screens

void AutoplayBot::Advertisement() {
    // An interstitial is skipped as soon as it can be; a rewarded one is watched to the end.
    engine::AdvertisingOverlay* overlay = overlay_.get();
    engine::Button* skip = overlay ? overlay->skipButton() : nullptr;
    if (skip && Shown(&skip->gameObject()) && Ready()) {
        TapElement(&skip->gameObject());
        Wait(Reaction());
    }
}

void AutoplayBot::RateUs() {
    if (!Ready() || progress_.rateAnswered) return;
    game::UIRateUs* prompt = rateUs_.get();
    if (!prompt) return;
    // Mostly a yes; sometimes a no, or the prompt closed.
    if (progress_.rateAnswer < 0) progress_.rateAnswer = static_cast<int>(rng_() % 10);
    GameObject* answer = progress_.rateAnswer < 6   ? prompt->YesButton.get()
                         : progress_.rateAnswer < 9 ? prompt->NoButton.get()
                                                    : prompt->CloseButton.get();
    if (TapElement(answer)) progress_.rateAnswered = true;
}

void AutoplayBot::Showcase() {
    game::SkinOfPartShowerPanel* showcase = showcase_.get();
    game::UI* ui = game::UI::Instance.get();
    game::FinishPanel* finish = ui ? ui->FinishPanel() : nullptr;
    if (!showcase || !Ready()) return;
    game::RewardedAdButton* take = finish ? finish->_openSkinPartRewardedButton.get() : nullptr;
    // The button that takes the offer belongs to the finish panel, not to the showcase. If it is
    // not shown, a wanted offer is skipped like an unwanted one.
    if (progress_.offerWanted && !progress_.offerTaken && take && Shown(&take->gameObject())) {
        if (TapElement(&take->gameObject())) progress_.offerTaken = true;
        Wait(Reaction());
        return;
    }
    // Skipping now would leave the offer while its advertisement is still pending.
    if (take && take->WaitingForAd()) return;
    if (TapElement(showcase->_skipButton.get())) Wait(Reaction());
}

void AutoplayBot::FinishScreen() {
    game::UI* ui = game::UI::Instance.get();
    game::FinishPanel* finish = ui ? ui->FinishPanel() : nullptr;
    if (!finish) return;
    GameObject* next = finish->_nextButton.get();
    GameObject* bonus = ObjectOf(finish->_bonusRewardedButton);
    GameObject* twice = ObjectOf(finish->_doubleRewardedButton);

    // Waits half a second and for a way onward to be visible, so that the picture has an element
    // to refer to. It comes before any press, because a press can leave this screen.
    if (options_.pictures && !progress_.finishPictured && frame_ - viewSince_ >= 30 && (Shown(next) || Shown(bonus))) {
        Picture("finish", Shown(next) ? next : bonus);
        progress_.finishPictured = true;
        Wait(10);
        return;
    }
    // One of the two has already been pressed, so the scene is on its way out.
    if (progress_.nextPressed || progress_.bonusTaken) return;

    // The free bonus level is always taken; one that needs an advertisement is passed by.
    if (Shown(finish->_bonusBG) && Shown(bonus) && !Shown(finish->_bonusVideoIcon)) {
        if (Ready() && TapElement(bonus)) progress_.bonusTaken = true;
        // Returns even when the press did not happen, so a free bonus is retried rather than
        // passed over for the next button.
        return;
    }
    // Doubling: press while the lottery's caption shows the best it reaches.
    if (Shown(twice) && progress_.doubleWanted && !progress_.doubleTried) {
        game::LotteryBar* lottery = finish->_lotteryBar.get();
        // Without a lottery bar the value stays 0, which equals the best seen, so the button is
        // simply pressed after the wait.
        const int value = lottery ? NumberIn(lottery->LabelText()) : 0;
        if (!progress_.lotterySeen) {
            progress_.lotterySeen = true;
            progress_.lotterySince = frame_;
            progress_.lotteryBest = value;
        }
        // The best value only grows. If the captions run 100, 150, 200, 150, 100, the press waits
        // for 200 to come round again once at least 130 frames have been watched.
        progress_.lotteryBest = std::max(progress_.lotteryBest, value);
        // A whole swing (a second from end to end, both ways) shows every zone.
        if (frame_ - progress_.lotterySince >= 130 && value >= progress_.lotteryBest && Ready()) {
            if (TapElement(twice)) progress_.doubleTried = true;
            Wait(Reaction());
        }
        return;
    }
    // Pressing next during the advertisement would leave before the doubling has been settled.
    if (finish->_doubleRewardedButton && finish->_doubleRewardedButton->WaitingForAd()) return;
    if (Shown(next) && Ready() && TapElement(next)) progress_.nextPressed = true;
}

void AutoplayBot::Cannon() {
    game::UI* ui = game::UI::Instance.get();
    game::CannonPanel* panel = ui ? ui->_cannonPanel.get() : nullptr;
    if (!panel) return;
    GameObject* meter = panel->_curvedMeter.get();
    if (options_.pictures && !progress_.cannonPictured && frame_ - viewSince_ >= 8) {
        Picture("cannon", FindChild(meter, "Hub"));
        progress_.cannonPictured = true;
        return;
    }
    if (progress_.cannonTapped || !Shown(meter)) return;
    // Watch the pointer swing and tap as it reaches the middle: the tap lands two frames later.
    engine::Transform* pointer = panel->_pointer.get();
    if (!pointer) return;
    const float angle = Signed(pointer->localEulerAngles().z);
    // The movement since the last reading stands in for the pointer's speed. The first reading has
    // nothing to compare with, so it gives 0 and no tap.
    const float step = progress_.pointerSeen ? angle - progress_.pointerAngle : 0;
    progress_.pointerSeen = true;
    progress_.pointerAngle = angle;
    if (step == 0) return;
    // Predicts the angle two frames ahead. At 4 degrees a frame, -12 predicts -4, outside the 3.5
    // degree limit, while -8 predicts 0 and taps. The window is 1.5 steps plus one degree wide,
    // wider than one step, so a steadily moving pointer cannot jump over it.
    if (std::fabs(angle + 2 * step) <= std::fabs(step) * 0.75f + 0.5f && TapElement(meter)) progress_.cannonTapped = true;
}

void AutoplayBot::Flight() {
    game::UI* ui = game::UI::Instance.get();
    if (!ui) return;
    // The tutorial's freeze: the swipe arrows ask for a touch.
    game::Tutorial* tutorial = ui->Tutorial();
    if (tutorial && Shown(tutorial->_arrows)) {
        progress_.stuckSince = -1;
        // The body hangs still during the freeze; restarting the count keeps Steer from taking
        // that for being caught.
        progress_.heightFrame = frame_;
        // A finger already down cannot give a new touch, so it is lifted first and the tap follows
        // after a pause.
        if (held_) {
            Release();
            Wait(Reaction());
            return;
        }
        if (Ready()) {
            Tap(JoystickPoint());
            Wait(Reaction());
        }
        return;
    }
    if (options_.pictures && !progress_.flightPictured) {
        game::BreakShowerOnUI* picture = breakPicture_.get();
        if (picture && picture->isActiveAndEnabled()) {
            // The display must stay up for six frames in a row; the count goes back to zero
            // whenever it is hidden.
            if (++progress_.breakShownFrames >= 6) {
                engine::Color background{0.16f, 0.2f, 0.3f, 1};
                if (game::BreakShower* shower = breakShower_.get())
                    if (GameObject* cam = shower->_breakCam.get())
                        if (auto* c = cam->GetComponent<engine::Camera>()) background = c->backgroundColor;
                // The background colour is passed on because it comes from the camera that draws
                // the picture, with a fixed colour used if that camera cannot be found.
                Picture("flight", ObjectOf(picture->_image), &background);
                progress_.flightPictured = true;
            }
        } else {
            progress_.breakShownFrames = 0;
        }
    }
    // The pause only delays putting the finger down; a finger that is already steering carries on.
    if (!Ready() && !held_) return;
    Steer();
}

void AutoplayBot::Launch() {
    game::UI* ui = game::UI::Instance.get();
    game::PushPanel* launch = ui ? ui->LaunchPanel() : nullptr;
    if (!launch) return;
    if (options_.pictures && !progress_.launchPictured) {
        // Once the start camera has settled.
        if (frame_ - viewSince_ >= 50) {
            Picture("launch", ui->_shopButton.get());
            progress_.launchPictured = true;
            Wait(10);
        }
        return;
    }
    // The trip to the shop exists for its picture. Nothing is launched until it has been made.
    if (options_.pictures && !progress_.shopVisited) {
        if (Ready() && TapElement(ui->_shopButton.get())) progress_.shopVisited = true;
        return;
    }
    if (progress_.pushed) return;
    // Lifts the aiming finger six frames after it went down. pushed is not set here, so if the
    // launch panel is still up after the pause, the touch is tried again.
    if (held_ && frame_ >= progress_.touchReleaseFrame) {
        Release();
        Wait(Reaction());
        return;
    }
    if (!Ready()) return;

    // Start-button levels: the start button brings the power bar.
    // (In a bonus scene the bonus start button lies over the plain one.)
    if (Shown(launch->_startButton) || Shown(launch->_startButtonBonus)) {
        // The second button is tried only when the first could not be pressed.
        if (TapElement(launch->_startButtonBonus.get()) || TapElement(launch->_startButton.get())) Wait(Reaction());
        return;
    }

    game::PowerBar* bar = launch->_powerBar.get();
    if (bar && Shown(&bar->gameObject())) {
        // Push when the bar is high: while it rises past nine tenths, or at the top.
        engine::Image* fill = bar->_fill.get();
        const float value = fill ? fill->fillAmount() : 0;
        const bool rising = value > progress_.lastFill;
        progress_.lastFill = value;
        // A fill of 0.90 after 0.85 is pressed; 0.90 after 0.95 is falling and is left alone. From
        // 0.97 up the direction no longer matters.
        if (value >= 0.88f && (rising || value >= 0.97f)) {
            if (TapElement(FindChild(&bar->gameObject(), "PushButton"))) progress_.pushed = true;
        }
        return;
    }

    // Touch aiming: a finger on the character's body places the strike point.
    if (!launch->StartButtonLaunch() && !held_) {
        game::General* hub = game::General::Instance.get();
        game::Player* player = hub ? hub->Player.get() : nullptr;
        game::PartsManager* parts = player ? player->PartsManager() : nullptr;
        engine::Camera* camera = engine::Camera::main();
        engine::UISystem* uiSystem = engine::UISystem::Find();
        if (!parts || !camera) return;
        // The torso first, then the pelvis and the head: the first one in view and not under a button.
        for (int index : {7, 0, 8}) {
            game::PartOfBody* part = parts->Part(index);
            if (!part) continue;
            const Vector3 s = camera->WorldToScreenPoint(part->transform().position());
            const Vector2 at{s.x, s.y};
            // A depth of zero or less lies behind the camera, where the projected x and y can
            // still look like a point on the screen.
            if (s.z <= 0 || at.x < 0 || at.y < 0 || at.x > static_cast<float>(engine::Screen::width()) ||
                at.y > static_cast<float>(engine::Screen::height()))
                continue;
            // Any interface element at that point would take the touch instead of the body.
            if (uiSystem && uiSystem->Raycast(at)) continue;
            engine::Log::Info("Autoplay: touching the body at (", static_cast<int>(at.x), ", ", static_cast<int>(at.y), ")");
            Press(at);
            progress_.touchedBody = true;
            progress_.touchReleaseFrame = frame_ + 6;
            return;
        }
    }
}

// ---------------------------------------------------------------- steering

Vector2 AutoplayBot::JoystickPoint() const {
    // Low in the middle of the screen, clear of the displays at the top and the banner at the bottom.
    return {0.5f * static_cast<float>(engine::Screen::width()), 0.32f * static_cast<float>(engine::Screen::height())};
}

// Steers towards the finish with one held finger. It works out the wanted ground motion, replaces
// it for a while if the body is caught, and turns it into a stick position. The press itself takes
// one frame and dragging starts on the next.
void AutoplayBot::Steer() {
    game::UI* ui = game::UI::Instance.get();
    game::General* hub = game::General::Instance.get();
    game::Player* player = hub ? hub->Player.get() : nullptr;
    game::FinishPoint* finish = hub ? hub->FinishPoint.get() : nullptr;
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    game::PartOfBody* pelvis = parts ? parts->Pelvis() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    engine::Joystick* stick = ui ? ui->Joystick() : nullptr;
    if (!pelvis || !finish || !camera || !stick) return;
    // Lifts the finger once the character has finished, so no more steering is sent.
    if (player->IsFinish()) {
        if (held_) Release();
        return;
    }

    // Where the target is against the character's shadow on the target's level, as seen on screen;
    // the stick moves the body along the world's ground axes (inverted), so the screen images of
    // those axes at the shadow turn a screen offset into a stick direction.
    const Vector3 body = pelvis->transform().position();
    const Vector3 target = finish->transform().position();
    // Both points share the target's height, so the offset between them is purely horizontal.
    const Vector3 shadow{body.x, target.y, body.z};
    const Vector3 sg = camera->WorldToScreenPoint(shadow);
    const Vector3 st = camera->WorldToScreenPoint(target);
    const Vector3 sx = camera->WorldToScreenPoint(shadow + Vector3(1, 0, 0));
    const Vector3 sz = camera->WorldToScreenPoint(shadow + Vector3(0, 0, 1));
    Vector2 ground{0};  // the world offset along x and z from the shadow to the target
    bool seen = sg.z > 0 && st.z > 0 && sx.z > 0 && sz.z > 0;
    if (seen) {
        const Vector2 ax = Vector2(sx) - Vector2(sg), az = Vector2(sz) - Vector2(sg), d = Vector2(st) - Vector2(sg);
        // Solves d = gx * ax + gz * az by Cramer's rule. With ax (50, 0), az (10, 40) and d (120,
        // 80), det is 2000 and both parts come to 2. In perspective this is an estimate that gets
        // better as the target comes closer.
        const float det = ax.x * az.y - az.x * ax.y;
        // Near zero, the two axes fall on one line on the screen, as when the ground is seen
        // edge-on, and the division would give huge values or none at all.
        seen = std::fabs(det) > 1e-4f;
        if (seen) ground = {(d.x * az.y - az.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
    }
    if (!seen) return;  // keep the stick where it is until the target is in view again

    // A body that has not dropped for a while is caught on something: steer off it for a moment.
    const float height = body.y;
    // The mark moves only after a drop of more than 0.3 below it, so trembling or bouncing in
    // place does not count as falling, while a slow slide adds up until it does.
    if (progress_.heightFrame == 0 || height < progress_.lastHeight - 0.3f) {
        progress_.lastHeight = height;
        progress_.heightFrame = frame_;
    }
    // Well below where it was caught, it is free again.
    if (progress_.unstickTurn > 0 && height < progress_.caughtHeight - 2) progress_.unstickTurn = 0;
    // More than 90 frames without such a drop, a second and a half, starts a try. Each try
    // restarts this count, so tries are at least 91 frames apart.
    if (frame_ - progress_.heightFrame > 90 && progress_.unstickUntil < frame_) {
        engine::Log::Info("Autoplay: the body has not dropped for a while at (", body.x, ", ", body.y, ", ", body.z,
                          "); steering it off what holds it");
        // A minute of tries: the level will not end (nothing a player can do frees the body).
        if (progress_.unstickTurn >= 20) {
            std::ostringstream where;
            where << "the body has been caught at (" << std::lround(body.x) << ", " << std::lround(body.y) << ", "
                  << std::lround(body.z) << ") for a minute and the level does not go on";
            // The scene's line is written here, before Finish writes the closing one, and played
            // is cleared so that the scene is not written twice.
            Write(run_, "stuck", LoaderData() ? LoaderData()->Level() : 0);
            run_.played = false;
            Finish(false, where.str());
            return;
        }
        // Each try a full push in another direction: towards the target first, then across, then back
        // and between.
        if (progress_.unstickTurn == 0) progress_.caughtHeight = height;
        // Indexed by the try number modulo 8, so the ninth try begins the round again at 0
        // degrees.
        static constexpr float kTurns[8] = {0, 90, -90, 180, 45, -45, 135, -135};
        // Right above the target there is no direction to normalize, so the x axis is used
        // instead.
        const Vector2 towards = glm::length(ground) > 1e-3f ? glm::normalize(ground) : Vector2(1, 0);
        const float angle = kTurns[progress_.unstickTurn % 8] * engine::math::kDeg2Rad;
        // A plain rotation in the ground plane: (1, 0) turned by 90 degrees becomes (0, 1).
        progress_.unstickDirection = {towards.x * std::cos(angle) - towards.y * std::sin(angle),
                                      towards.x * std::sin(angle) + towards.y * std::cos(angle)};
        // The push ends before the next try can start, which leaves about 15 frames of ordinary
        // steering to see whether the body is free.
        progress_.unstickUntil = frame_ + 75;
        ++progress_.unstickTurn;
        progress_.heightFrame = frame_;
        progress_.lastHeight = height;
    }
    Vector2 want = ground;  // the wanted motion along x and z
    // Full strength from two units away, half at one unit. Within 0.1 unit it falls to the dead
    // zone below and the stick is centred, so the body does not swing around the target.
    float strength = engine::math::Clamp01(glm::length(ground) / 2.0f);
    if (frame_ <= progress_.unstickUntil) {
        want = progress_.unstickDirection;
        strength = 1;
    }
    Vector2 direction{0};
    // The minus sign is there because the stick moves the body the opposite way. The length of the
    // result is the strength, from 0 to 1.
    if (glm::length(want) > 1e-4f && strength > 0.05f) direction = -glm::normalize(want) * strength;

    // The stick: a finger down low in the middle, dragged from there.
    const Vector2 centre = JoystickPoint();
    if (!held_) {
        engine::UISystem* uiSystem = engine::UISystem::Find();
        engine::Graphic* hit = uiSystem ? uiSystem->Raycast(centre) : nullptr;
        // The finger goes down only if the joystick is what receives it; with something else on
        // top, the press would land there, so this waits for another frame.
        if (!hit || !IsWithin(&hit->gameObject(), &stick->gameObject())) return;
        Press(centre);
        pressedAt_ = centre;
        return;
    }
    float radius = 75;
    // A full push reaches as far as the handle can travel: a ring 200 pixels wide with a range of
    // 1 gives 100. The value above is used when there is no ring.
    if (engine::RectTransform* ring = stick->background.get()) radius = ring->screenRect().width / 2 * stick->handleRange;
    // Measured from where the finger first went down, not from where it is now, so offsets do not
    // add up from frame to frame.
    Drag(pressedAt_ + direction * radius);
}

// ---------------------------------------------------------------- pictures

void AutoplayBot::Picture(const std::string& name, GameObject* element, const engine::Color* color) {
    // Only describes the picture: its name, the element, its screen area and a colour. The record
    // is stored before the callback gets it. A null element leaves the name empty and the area at
    // its default.
    AutoplayPicture p;
    p.name = name;
    p.element = element ? element->name() : "";
    if (auto* rect = element ? element->GetComponent<engine::RectTransform>() : nullptr) p.rect = rect->screenRect();
    p.color = color ? *color : ColorOf(element);
    pictures_.push_back(p);
    if (onPicture) onPicture(p);
}

// ---------------------------------------------------------------- inputs

bool AutoplayBot::TapElement(GameObject* element) {
    // Returns true only when a tap was really sent. Callers rely on this to set their flags, so a
    // hidden, covered or refused element is tried again later.
    if (!Shown(element) || held_) return false;
    auto* rect = element->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // Only what is in sight: the press lands on a point of the element that nothing covers, the
    // nearest to its middle.
    engine::UISystem* ui = engine::UISystem::Find();
    if (!ui) return false;
    const engine::Rect r = rect->screenRect();
    const Vector2 middle = rect->screenCenter();
    std::vector<Vector2> points;
    // A grid of 81 points from a tenth to nine tenths of each side, which keeps away from the
    // edges; at a width of 200 the columns lie 20 to 180 pixels in.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            points.emplace_back(r.x + r.width * (0.1f + 0.1f * static_cast<float>(i)),
                                r.y + r.height * (0.1f + 0.1f * static_cast<float>(j)));
    // A stable sort keeps points at equal distance in grid order, so the same layout gives the
    // same tap.
    std::stable_sort(points.begin(), points.end(), [&](const Vector2& a, const Vector2& b) {
        return glm::length(a - middle) < glm::length(b - middle);
    });
    for (const Vector2& at : points) {
        engine::Graphic* hit = ui->Raycast(at);
        if (!hit || !IsWithin(&hit->gameObject(), element)) continue;
        engine::Log::Info("Autoplay: pressing ", element->name());
        Tap(at);
        Wait(4);
        return true;
    }
    return false;
}



// Leaves held_ alone, because the injected tap brings its own lift.
void AutoplayBot::Tap(const Vector2& at) { engine::Input::InjectTap(at); }

// The finger stays down until Release, so whoever calls this must see that it is lifted.
void AutoplayBot::Press(const Vector2& at) {
    engine::Input::InjectPointerDown(at);
    held_ = true;
    heldAt_ = at;
}

// Moves under a quarter of a pixel are dropped and heldAt_ stays put, so small shifts add up until
// they are worth sending.
void AutoplayBot::Drag(const Vector2& to) {
    if (!held_ || glm::length(to - heldAt_) < 0.25f) return;
    engine::Input::InjectPointerMove(to);
    heldAt_ = to;
}

// Lifts the finger where it last was. Calling it with no finger down does nothing.
void AutoplayBot::Release() {
    if (!held_) return;
    engine::Input::InjectPointerUp(heldAt_);
    held_ = false;
}
