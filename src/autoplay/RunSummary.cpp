// The run's record: one JSON line per played scene, the closing line, the exit status and the pictures.
#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "autoplay/ScreenQuery.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "save/LoaderData.h"

using namespace autoplay;
using engine::GameObject;

// Besides printing the scene's line, this adds to the totals that Finish reports, so a scene must
// be written once only; Close clears run_.played after its call for that reason.
void AutoplayBot::Write(const SceneRun& run, const std::string& outcome, int levelAfter) {
    // Rounds to hundredths: 12.346 becomes 1234.6, then 1235, then 12.35.
    const double seconds = std::round((run.lastTime - run.startTime) * 100) / 100;
    // Both end frames count, so a run that starts and ends on frame 100 lasted 1 frame.
    const long frames = run.lastFrame - run.startFrame + 1;
    nlohmann::ordered_json line;
    line["scene"] = run.scene;
    line["level_before"] = run.levelBefore;
    line["level_after"] = levelAfter;
    line["breaks"] = run.breaks;
    line["MultiplyCircle"] = run.multiplyCircle;
    line["Multiply"] = run.multiply;
    line["coins"] = run.coins;
    line["coins_picked"] = run.coinsPicked;
    if (run.bonus) {
        nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
        for (const auto& [skin, part] : run.pieces) pieces.push_back({skin, part});
        line["pieces"] = pieces;
    }
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    // A negative skin marks a tool: {-1, 3} is written as {"tool":3}, while {2, 5} becomes
    // {"skin":2,"part":5}.
    for (const auto& [skin, item] : run.bought)
        bought.push_back(skin < 0 ? nlohmann::ordered_json{{"tool", item}} : nlohmann::ordered_json{{"skin", skin}, {"part", item}});
    line["bought"] = bought;
    line["enemies"] = {{"knocked_off", run.knockedOff.size()}, {"attacked", run.attacked}};
    line["weapon"] = run.weapon.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(run.weapon);
    line["seconds"] = seconds;
    line["frames"] = frames;
    line["outcome"] = outcome;
    out_ << line.dump() << std::endl;
    // How long it took here, which no two runs share: a log line, not part of the summary.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    engine::Log::Debug("Autoplay: ", run.scene, " played ", frames, " frames in ", wall, " s");
    ++scenes_;
    // Outcomes such as "unfinished" or "stuck" count as scenes but neither as won nor lost, so the
    // two need not add up to the scene count.
    if (outcome == "win") ++wins_;
    if (outcome == "lose") ++losses_;
    totalSeconds_ += seconds;
    totalFrames_ += frames;
}

void AutoplayBot::Finish(bool complete, const std::string& reason) {
    // The first caller decides the result and reason; later calls change nothing, which keeps the
    // closing line single.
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

// The scene still being played has to be written before Finish, because Finish prints the totals
// that Write updates. Once the run is closed, neither line is written again.
void AutoplayBot::Close(const std::string& reason) {
    if (closed_) return;
    if (run_.played) {
        Write(run_, "unfinished", LoaderData() ? LoaderData()->Level() : 0);
        run_.played = false;
    }
    Finish(false, reason);
}

// The conditional applies to the whole && expression: 0 needs a complete run and, when pictures
// were asked for, every required one.
int AutoplayBot::ExitStatus() const { return complete_ && (!options_.pictures || AllPicturesTaken()) ? 0 : 1; }

bool AutoplayBot::AllPicturesTaken() const {
    // Only presence by name matters here; repeated or additional pictures do no harm.
    for (const char* name : {"launch", "shop", "flight", "cannon", "finish"})
        if (std::none_of(pictures_.begin(), pictures_.end(), [&](const AutoplayPicture& p) { return p.name == name; }))
            return false;
    return true;
}

void AutoplayBot::Picture(const std::string& name, GameObject* element, const engine::Color* color) {
    AutoplayPicture p;
    p.name = name;
    p.element = element ? element->name() : "";
    if (auto* rect = element ? element->GetComponent<engine::RectTransform>() : nullptr) p.rect = rect->screenRect();
    // A colour passed in wins over the element's own, and with neither available ColorOf supplies
    // white.
    p.color = color ? *color : ColorOf(element);
    pictures_.push_back(p);
    if (onPicture) onPicture(p);
}
