// ragfall: the game in a window, headless for tests and the autoplay bot, and support commands.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "autoplay/AutoplayBot.h"
#include "LevelsCommand.h"
#include "SaveCommand.h"
#include "content/SceneBuilders.h"
#include "content/levels/LevelFile.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/AdvertisingOverlay.h"

namespace {

struct Options {
    bool headless = false;
    std::string dataDir, appDir, scene, screenshot;
    unsigned seed = 1;
    float seconds = -1;  // < 0: until the window closes (headless: 5 s; autoplay: until it is done)
    bool autoplay = false;
    int firstLevel = 1, lastLevel = 1;
    std::string screenshots;  // autoplay: a directory for the pictures of a level's moments
    std::string levelFile;    // every level scene plays this file
};

void Usage() {
    std::fprintf(stderr,
                 "usage: ragfall [--headless] [--verbose] [--data-dir DIR] [--app-dir DIR] [--seed N] [--seconds S]\n"
                 "               [--scene NAME] [--screenshot FILE.png] [--level-file FILE]\n"
                 "               [--autoplay [--levels FIRST-LAST] [--screenshots DIR]]\n"
                 "       ragfall save dump FILE\n"
                 "       ragfall save write JSON FILE\n"
                 "       ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N]\n"
                 "       ragfall levels picture N --out FILE.png\n");
}

// "3" or "1-4": whole numbers from 1 up, the first not above the last.
bool ParseLevels(const char* text, int& first, int& last) {
    char* end = nullptr;
    long a = std::strtol(text, &end, 10);
    if (end == text) return false;
    long b = a;
    if (*end == '-') {
        const char* rest = end + 1;
        b = std::strtol(rest, &end, 10);
        if (end == rest) return false;
    }
    if (*end || a < 1 || b < a || b > 100000) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// Parses the options; false (after a message) when one is unknown or lacks its value.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ragfall: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            engine::Log::SetLevel(engine::Log::Level::Debug);
        } else if (a == "--data-dir" || a == "--app-dir" || a == "--scene" || a == "--screenshot") {
            const char* v = value("a value");
            if (!v) return false;
            (a == "--data-dir" ? o.dataDir : a == "--app-dir" ? o.appDir : a == "--scene" ? o.scene : o.screenshot) = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--level-file") {
            const char* v = value("a level file");
            if (!v) return false;
            o.levelFile = v;
        } else if (a == "--screenshots") {
            const char* v = value("a directory");
            if (!v) return false;
            o.screenshots = v;
        } else if (a == "--levels") {
            const char* v = value("a range such as 1-4");
            if (!v) return false;
            if (!ParseLevels(v, o.firstLevel, o.lastLevel)) {
                std::fprintf(stderr, "ragfall: --levels expects FIRST-LAST (or one level) from 1 up, got '%s'\n", v);
                return false;
            }
        } else if (a == "--seed" || a == "--seconds") {
            const char* v = value("a number");
            if (!v) return false;
            char* end = nullptr;
            double n = std::strtod(v, &end);
            if (end == v || *end || n < 0) {
                std::fprintf(stderr, "ragfall: %s expects a non-negative number, got '%s'\n", a.c_str(), v);
                return false;
            }
            if (a == "--seed")
                o.seed = static_cast<unsigned>(n);
            else
                o.seconds = static_cast<float>(n);
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "ragfall: unknown option '%s'\n", a.c_str());
            return false;
        }
    }
    if (!o.screenshots.empty() && !o.autoplay) {
        std::fprintf(stderr, "ragfall: --screenshots needs --autoplay\n");
        return false;
    }
    return true;
}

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
    const float limit = opt.seconds >= 0 ? opt.seconds : 3600.0f;
    bool quit = false;
    while (!player.Done()) {
        if (engine.unscaledTime() >= limit) {
            player.Close("the run took longer than " + std::to_string(static_cast<int>(limit)) + " s");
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
    return player.ExitStatus();
}

int Play(Options opt) {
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
    if (windowed && !opt.levelFile.empty()) window.AddEventListener(ReloadLevelOnF5);
    engine::AdvertisingOverlay::Create();  // the house advertisements, with their skip and close controls

    engine.SetBuildList(content::MakeBuildList());
    if (!opt.scene.empty()) {
        int index = engine::SceneManager::BuildIndexOf(opt.scene);
        if (index < 0) {
            std::fprintf(stderr, "ragfall: no scene named '%s'\n", opt.scene.c_str());
            return 2;
        }
        engine.LoadSceneNow(index);
    } else {
        engine.LoadSceneNow(0);
    }

    const float headlessFrame = 1.0f / 60.0f;
    if (opt.autoplay) return Autoplay(opt, engine, window, windowed, shooter);
    // A scene that ends the run itself (a developer check) is not cut off at the headless default.
    const bool sceneEnds = engine::Application::EndsItself();
    const float limit = opt.seconds >= 0 ? opt.seconds : (windowed || sceneEnds ? -1.0f : 5.0f);
    auto last = std::chrono::steady_clock::now();
    while ((limit < 0 || engine.unscaledTime() < limit) && !engine::Application::QuitRequested()) {
        // The last frame of a timed run is the one pictured.
        if (windowed && limit >= 0 && engine.unscaledTime() + 1.0f / 30 >= limit) shooter.path = opt.screenshot;
        if (windowed) {
            if (!window.PollEvents()) break;
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.Frame(dt);
        } else {
            engine.Frame(headlessFrame);
        }
    }
    engine.SendApplicationQuit();  // the progression store saves
    engine::Services::Shutdown();
    if (sceneEnds && !engine::Application::QuitRequested()) {
        engine::Log::Info("The scene ended before it came to a verdict");
        return 1;
    }
    return engine::Application::ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return RunSaveCommand(argc - 1, argv + 1);
    // RAGFALL_LOG=debug|info|warning|error sets how much goes to stderr; --verbose means debug.
    if (const char* level = std::getenv("RAGFALL_LOG"); level && *level) {
        if (auto parsed = engine::Log::ParseLevel(level))
            engine::Log::SetLevel(*parsed);
        else
            engine::Log::Warn("ragfall: RAGFALL_LOG='", level, "' is not debug, info, warning or error; using info");
    }
    if (argc > 1 && std::strcmp(argv[1], "levels") == 0) return RunLevelsCommand(argc - 1, argv + 1);
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    if (!opt.dataDir.empty()) engine::Paths::SetPersistentDataPath(opt.dataDir);
    if (!opt.appDir.empty()) engine::Paths::SetDataPath(opt.appDir);
    engine::Paths::EnsureDirectory(engine::Paths::persistentDataPath());
    engine::PreferenceStore::Reload();
    engine::Random::Seed(opt.seed);
    if (!opt.levelFile.empty()) {
        // Refuse a bad file at once, with its own message, instead of a level that never loads.
        content::LevelFile file;
        std::string error;
        if (!content::LoadLevelFile(opt.levelFile, file, &error)) {
            std::fprintf(stderr, "ragfall: %s\n", error.c_str());
            return 2;
        }
        content::SetLevelFileOverride(opt.levelFile);
    }
    return Play(opt);
}
