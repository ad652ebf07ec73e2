#include "flow/StartScene.h"

#include "flow/General.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

namespace game {

void StartScene::Start() { StartRoutine(Loading()); }

engine::Routine StartScene::Loading() {
    // 1. Wait, checking once per frame, until the advertising service is ready.
    engine::Log::Debug("Start scene: waiting for the advertising service");
    while (!engine::Services::Advertising().IsReady()) co_await engine::NextFrame();
    // 2. The banner at the bottom centre.
    engine::Log::Debug("Start scene: advertising ready, showing the banner");
    engine::Services::Advertising().ShowBanner();
    // 3. The stored level.
    General::LoadLevel();
}

}  // namespace game
