// ragfall: the game in a window, headless for tests and the autoplay bot, and support commands.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "LevelsCommand.h"
#include "Options.h"
#include "SaveCommand.h"
#include "autoplay/AutoplayBot.h"
#include "content/SceneBuilders.h"
#include "content/levels/LevelFile.h"
#include "content/weapons/FightTestScene.h"
#include "flow/SaveFailureNotice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/DevOverlay.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/FrameStats.h"
#include "save/LoaderData.h"
#include "save/SaveLoad.h"

namespace {

// Saves the picture of the frame about to be shown: it runs after the renderer, before the swap.
class ScreenshotTaker : public engine::System {
public:
    std::string path;
    void Render() override {
        if (path.empty()) return;
        if (!engine::Screenshot::SavePng(path)) engine::Log::Error("Screenshot failed: ", path);
        path.clear();
    }
};

// F5 with --level-file: the designer's file is read again and the level restarts with it; a file that
// fails its check is logged by the scene switch and the level goes on.
void ReloadLevelOnF5(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_F5 || event.key.repeat) return;
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    if (scene.buildIndex < 1 || scene.buildIndex > 40) {
        engine::Log::Info("F5: not in a level scene");
        return;
    }
    engine::Log::Info("F5: reloading ", content::LevelFileOverride());
    engine::SceneManager::LoadScene(scene.buildIndex);
}

// Writes where the pictures' panels are, for the checks that look at them.
void WritePictureList(const std::string& dir, const std::vector<AutoplayPicture>& pictures) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AutoplayPicture& p : pictures)
        list.push_back({{"name", p.name},
                        {"file", p.name + ".png"},
                        {"element", p.element},
                        {"rect", {p.rect.x, p.rect.y, p.rect.width, p.rect.height}},
                        {"color", {p.color.r, p.color.g, p.color.b, p.color.a}}});
    std::ofstream out(dir + "/pictures.json");
    out << list.dump(2) << "\n";
    if (!out) engine::Log::Error("Could not write ", dir, "/pictures.json");
}

// The autoplay bot plays from the start scene until every requested level is won. Frames last
// exactly 1/60 s of game time, in the window too, so a seed repeats its run.
int Autoplay(const Options& opt, engine::Engine& engine, engine::Window& window, bool windowed, ScreenshotTaker& shooter) {
    AutoplayOptions bot;
    bot.firstLevel = opt.firstLevel;
    bot.lastLevel = opt.lastLevel;
    bot.seed = opt.seed;
    bot.pictures = windowed && !opt.screenshots.empty();
    if (!opt.screenshots.empty() && !windowed)
        engine::Log::Warn("Autoplay: no window, so no pictures for ", opt.screenshots);
    if (bot.pictures) engine::Paths::EnsureDirectory(opt.screenshots);
    AutoplayBot player(bot, std::cout);
    player.onPicture = [&](const AutoplayPicture& p) { shooter.path = opt.screenshots + "/" + p.name + ".png"; };

    const float frame = 1.0f / 60.0f;
    const float limit = opt.seconds >= 0 ? static_cast<float>(opt.seconds) : 3600.0f;
    bool quit = false;
    while (!player.Done()) {
        if (engine.unscaledTime() >= limit) {
            player.Close("the run took longer than " + std::to_string(static_cast<int>(limit)) + " s");
            break;
        }
        if (!engine.lastSceneError().empty()) {
            player.Close("a scene could not be loaded: " + engine.lastSceneError());
            break;
        }
        if (windowed && !window.PollEvents()) {
            quit = true;
            break;
        }
        engine.Frame(frame);
        player.AfterFrame();
    }
    if (quit) player.Close("the window was closed");
    // The last picture is taken in the frame after it was asked for.
    if (!shooter.path.empty()) engine.Frame(frame);
    if (bot.pictures) {
        WritePictureList(opt.screenshots, player.pictures());
        if (!player.AllPicturesTaken()) engine::Log::Warn("Autoplay: not every picture was taken");
    }
    engine.SendApplicationQuit();  // the progression store saves
    engine::Services::Shutdown();
    return player.ExitStatus() == 0 ? kExitOk : kExitLevelNotWon;
}

// What a finished run reports beyond its own result: a level file that failed its check, then
// progress that could not be saved.
int Outcome(const engine::Engine& engine, int status) {
    if (!engine.lastSceneError().empty()) {
        std::fprintf(stderr, "ragfall: a scene could not be loaded: %s\n", cli::Escaped(engine.lastSceneError()).c_str());
        return kExitBadInput;
    }
    if (auto error = game::SaveLoad::LastSaveError()) {
        std::fprintf(stderr, "ragfall: %s\n", cli::Escaped(game::SaveFailureNotice::Caption(*error)).c_str());
        return kExitNotSaved;
    }
    return status;
}

int Play(Options opt) {
    const auto list = content::MakeBuildList();
    const bool known = std::any_of(list.begin(), list.end(), [&](const engine::SceneEntry& e) { return e.name == opt.scene; });
    if (!opt.scene.empty() && !known) {
        std::fprintf(stderr, "ragfall: no scene named '%s'; the scenes are %s\n", cli::Escaped(opt.scene).c_str(),
                     SceneNames().c_str());
        return kExitBadInput;
    }
    // The window outlives the engine: the renderer's GL objects go before their context.
    engine::Window window;
    bool windowed = false;
    if (!opt.headless) {
        windowed = window.Open();
        if (!windowed) {
            // Nobody can play without a screen: the bot plays instead, so the run still shows the game.
            bool bot = !opt.autoplay && opt.scene.empty();
            if (bot) opt.autoplay = true;
            engine::Log::Warn("No display could be opened: running headless", bot ? " with the autoplay bot" : "");
        }
    }
    if (!windowed && content::IsWindowScene(opt.scene)) {
        std::fprintf(stderr,
                     "ragfall: '%s' is a window scene: it only shows its models on screen, so headless it has nothing "
                     "to do; run it in a window (SDL_VIDEODRIVER=offscreen with --seconds and --screenshot FILE.png "
                     "for a picture)\n",
                     opt.scene.c_str());
        return kExitBadInput;
    }
    engine::Engine engine;
    engine.AddSystem<engine::ServicesSystem>();
    // Sound through the device in the window; headless runs keep the clips' timing in silence.
    engine.AddSystem<engine::AudioSystem>(windowed ? engine::AudioSystem::Output::Device
                                                   : engine::AudioSystem::Output::Silent);
    if (!windowed) engine.AddSystem<engine::NullRenderSystem>();  // still simulates particles
    if (windowed) {
        engine.AddSystem<engine::GLRenderSystem>(&window);
        window.onFocusLost = [&] { engine.SendApplicationPause(true); };
        window.onFocusGained = [&] { engine.SendApplicationPause(false); };
        window.onQuit = [] {};  // the loop ends and the quit is sent once, below
    }
    auto& shooter = engine.AddSystem<ScreenshotTaker>();
    if (windowed) engine.AddSystem<engine::Input>(window);  // the player's mouse, fingers, keys and gamepad
    // The developer panels (F1), drawn after the screenshots are taken.
    if (windowed) engine.AddSystem<engine::DevOverlay>(window);
    // F3 in the window; --stats writes the same figures once a second.
    if (windowed || !opt.stats.empty()) engine.AddSystem<engine::FrameStats>(opt.stats);
    if (windowed && !opt.levelFile.empty()) window.AddEventListener(ReloadLevelOnF5);
    engine::AdvertisingOverlay::Create();  // the house advertisements, with their skip and close controls
    if (windowed) game::SaveFailureNotice::Create();

    engine.SetBuildList(content::MakeBuildList());
    // Pictures of a fight's key moments, in the window.
    if (!opt.screenshots.empty() && !opt.autoplay) {
        if (windowed) {
            engine::Paths::EnsureDirectory(opt.screenshots);
            content::SetFightTestPictures([&shooter, dir = opt.screenshots](const std::string& name) {
                shooter.path = dir + "/" + name + ".png";
            });
        } else {
            engine::Log::Warn("Fight test: no window, so no pictures for ", opt.screenshots);
        }
    }
    if (!opt.scene.empty()) {
        engine.LoadSceneNow(engine::SceneManager::BuildIndexOf(opt.scene));
    } else {
        engine.LoadSceneNow(0);
        // --levels A-B: play starts at A, whatever the record said. The start scene's store takes it
        // and saves it, as every scene does before the next one, whose store reads the save.
        if (opt.levelsGiven)
            if (game::LoaderData* store = game::LoaderData::Instance.get()) {
                store->SetLevel(opt.firstLevel);
                store->Save();
            }
    }

    const float headlessFrame = 1.0f / 60.0f;
    if (opt.autoplay) return Outcome(engine, Autoplay(opt, engine, window, windowed, shooter));
    // A scene that ends the run itself (a developer check) is not cut off at the headless default.
    const bool sceneEnds = engine::Application::EndsItself();
    const float limit = opt.seconds >= 0 ? static_cast<float>(opt.seconds) : (windowed || sceneEnds ? -1.0f : 5.0f);
    auto last = std::chrono::steady_clock::now();
    while ((limit < 0 || engine.unscaledTime() < limit) && !engine::Application::QuitRequested()) {
        // The last frame of a timed run is the one pictured.
        if (windowed && limit >= 0 && engine.unscaledTime() + 1.0f / 30 >= limit) shooter.path = opt.screenshot;
        if (windowed) {
            if (!window.PollEvents()) break;
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A pictured run keeps the headless frame, so its pictures repeat (and reading a picture
            // back, a slow frame, changes nothing in the game).
            engine.Frame(opt.screenshots.empty() ? dt : headlessFrame);
        } else {
            if (!engine.lastSceneError().empty()) break;  // nothing more to play headless
            engine.Frame(headlessFrame);
        }
    }
    engine.SendApplicationQuit();  // the progression store saves
    engine::Services::Shutdown();
    if (sceneEnds && !engine::Application::QuitRequested()) {
        engine::Log::Info("The scene ended before it came to a verdict");
        return Outcome(engine, kExitLevelNotWon);
    }
    return Outcome(engine, engine::Application::ExitCode());
}

// The first line of a run: where progress goes, and why there when no home directory is known.
void SayWhereDataGoes(const Options& opt) {
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(engine::Paths::persistentDataPath(), ec).lexically_normal().string();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const char* why = !opt.dataDir.empty()                               ? " (--data-dir)"
                      : (xdg && *xdg) || (home && *home) ? ""
                                                         : " (HOME and XDG_DATA_HOME are unset: the working directory)";
    engine::Log::Info("Progress is saved in ", dir, why);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return RunSaveCommand(argc - 1, argv + 1);
    // RAGFALL_LOG=debug|info|warning|error sets how much goes to stderr; --verbose means debug.
    if (const char* level = std::getenv("RAGFALL_LOG"); level && *level) {
        if (auto parsed = engine::Log::ParseLevel(level))
            engine::Log::SetLevel(*parsed);
        else
            engine::Log::Warn("ragfall: RAGFALL_LOG='", cli::Escaped(level), "' is not debug, info, warning or error; using info");
    }
    if (argc > 1 && std::strcmp(argv[1], "levels") == 0) return RunLevelsCommand(argc - 1, argv + 1);
    Options opt;
    switch (ParseOptions(argc, argv, opt)) {
        case ParseResult::Help: std::fputs(UsageText().c_str(), stdout); return kExitOk;
        case ParseResult::Refused: std::fputs(UsageText().c_str(), stderr); return kExitBadInput;
        case ParseResult::Run: break;
    }
    if (!opt.assetsDir.empty()) {
        if (!engine::Paths::HoldsAssets(opt.assetsDir)) {
            cli::Refuse("--assets", opt.assetsDir.c_str(), "a directory holding levels/level1.json");
            return kExitBadInput;
        }
        engine::Paths::SetAssetsPath(opt.assetsDir);
    }
    if (!opt.dataDir.empty()) engine::Paths::SetPersistentDataPath(opt.dataDir);
    if (!opt.appDir.empty()) engine::Paths::SetDataPath(opt.appDir);
    SayWhereDataGoes(opt);
    engine::Paths::EnsureDirectory(engine::Paths::persistentDataPath());
    engine::PreferenceStore::Reload();
    engine::Random::Seed(opt.seed);
    if (!opt.levelFile.empty()) {
        // Refuse a bad file at once, with its own message, instead of a level that never loads.
        content::LevelFile file;
        std::string error;
        if (!content::LoadLevelFile(opt.levelFile, file, &error)) {
            std::fprintf(stderr, "ragfall: %s\n", cli::Escaped(error).c_str());
            return kExitBadInput;
        }
        content::SetLevelFileOverride(opt.levelFile);
    }
    return Play(opt);
}
