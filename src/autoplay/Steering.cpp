// Steering in flight: the stick pushed towards the finish, and a caught body steered off what holds it.
#include "autoplay/AutoplayBot.h"

#include <cmath>
#include <sstream>

#include "autoplay/ScreenQuery.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "flow/FinishPoint.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "save/LoaderData.h"

using namespace autoplay;
using engine::Vector2;
using engine::Vector3;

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
    if (player->IsFinish()) {
        if (held_) Release();
        return;
    }

    // Where the target is against the character's shadow on the target's level, as seen on screen;
    // the stick moves the body along the world's ground axes (inverted), so the screen images of
    // those axes at the shadow turn a screen offset into a stick direction.
    const Vector3 body = pelvis->transform().position();
    const Vector3 target = finish->transform().position();
    const Vector3 shadow{body.x, target.y, body.z};
    const Vector3 sg = camera->WorldToScreenPoint(shadow);
    const Vector3 st = camera->WorldToScreenPoint(target);
    const Vector3 sx = camera->WorldToScreenPoint(shadow + Vector3(1, 0, 0));
    const Vector3 sz = camera->WorldToScreenPoint(shadow + Vector3(0, 0, 1));
    Vector2 ground{0};  // the world offset along x and z from the shadow to the target
    bool seen = sg.z > 0 && st.z > 0 && sx.z > 0 && sz.z > 0;
    if (seen) {
        const Vector2 ax = Vector2(sx) - Vector2(sg), az = Vector2(sz) - Vector2(sg), d = Vector2(st) - Vector2(sg);
        const float det = ax.x * az.y - az.x * ax.y;
        seen = std::fabs(det) > 1e-4f;
        if (seen) ground = {(d.x * az.y - az.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
    }
    if (!seen) return;  // keep the stick where it is until the target is in view again

    // A body that has not dropped for a while is caught on something: steer off it for a moment.
    const float height = body.y;
    if (progress_.heightFrame == 0 || height < progress_.lastHeight - 0.3f) {
        progress_.lastHeight = height;
        progress_.heightFrame = frame_;
    }
    // Well below where it was caught, it is free again.
    if (progress_.unstickTurn > 0 && height < progress_.caughtHeight - 2) progress_.unstickTurn = 0;
    if (frame_ - progress_.heightFrame > 90 && progress_.unstickUntil < frame_) {
        engine::Log::Debug("Autoplay: the body has not dropped for a while at (", body.x, ", ", body.y, ", ", body.z,
                          "); steering it off what holds it");
        // A minute of tries: the level will not end (nothing a player can do frees the body).
        if (progress_.unstickTurn >= 20) {
            std::ostringstream where;
            where << "the body has been caught at (" << std::lround(body.x) << ", " << std::lround(body.y) << ", "
                  << std::lround(body.z) << ") for a minute and the level does not go on";
            Write(run_, "stuck", LoaderData() ? LoaderData()->Level() : 0);
            run_.played = false;
            Finish(false, where.str());
            return;
        }
        // Each try a full push in another direction: towards the target first, then across, then back
        // and between.
        if (progress_.unstickTurn == 0) progress_.caughtHeight = height;
        static constexpr float kTurns[8] = {0, 90, -90, 180, 45, -45, 135, -135};
        const Vector2 towards = glm::length(ground) > 1e-3f ? glm::normalize(ground) : Vector2(1, 0);
        const float angle = kTurns[progress_.unstickTurn % 8] * engine::math::kDeg2Rad;
        progress_.unstickDirection = {towards.x * std::cos(angle) - towards.y * std::sin(angle),
                                      towards.x * std::sin(angle) + towards.y * std::cos(angle)};
        progress_.unstickUntil = frame_ + 75;
        ++progress_.unstickTurn;
        progress_.heightFrame = frame_;
        progress_.lastHeight = height;
    }
    Vector2 want = ground;  // the wanted motion along x and z
    float strength = engine::math::Clamp01(glm::length(ground) / 2.0f);
    if (frame_ <= progress_.unstickUntil) {
        want = progress_.unstickDirection;
        strength = 1;
    }
    Vector2 direction{0};
    if (glm::length(want) > 1e-4f && strength > 0.05f) direction = -glm::normalize(want) * strength;

    // The stick: a finger down low in the middle, dragged from there.
    const Vector2 centre = JoystickPoint();
    if (!held_) {
        engine::UISystem* uiSystem = engine::UISystem::Find();
        engine::Graphic* hit = uiSystem ? uiSystem->Raycast(centre) : nullptr;
        if (!hit || !IsWithin(&hit->gameObject(), &stick->gameObject())) return;
        Press(centre);
        pressedAt_ = centre;
        return;
    }
    float radius = 75;
    if (engine::RectTransform* ring = stick->background.get()) radius = ring->screenRect().width / 2 * stick->handleRange;
    Drag(pressedAt_ + direction * radius);
}

