#include "LevelsPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "content/SceneBuilders.h"
#include "content/levels/LevelFile.h"
#include "level_objects/Inactiver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"

namespace {

// Level pieces that hide themselves away from the falling camera are shown all at once: their
// switches are off before their first frame, so nothing is ever hidden.
void ShowEveryPiece() {
    for (game::Inactiver* i : engine::FindObjectsOfType<game::Inactiver>(true)) i->SetEnabled(false);
}

constexpr int kColumnWidth = 300, kHeight = 1500, kColumns = 5;

// Reads the frame just drawn, after the renderer and before the swap.
class FrameGrabber : public engine::System {
public:
    bool wanted = false, ok = false;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    void Render() override {
        if (!wanted) return;
        wanted = false;
        ok = engine::Screenshot::Read(rgba, width, height);
    }
};

// Copies `src` (w x h) into the picture at column offset x0, row offset y0.
void Blit(std::vector<std::uint8_t>& dst, int dstWidth, const std::vector<std::uint8_t>& src, int w, int h, int x0,
          int y0, int rows) {
    for (int y = 0; y < std::min(h, rows); ++y)
        std::copy_n(&src[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4,
                    &dst[(static_cast<std::size_t>(y0 + y) * dstWidth + x0) * 4]);
}

}  // namespace

int RunLevelsPicture(int argc, char** argv) {
    int level = -1;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out") {
            if (i + 1 >= argc) return cli::Refuse(a, nullptr, "a PNG file path");
            out = argv[++i];
        } else if (a == "--assets") {
            if (i + 1 >= argc || !engine::Paths::HoldsAssets(argv[i + 1]))
                return cli::Refuse(a, i + 1 < argc ? argv[i + 1] : nullptr, "a directory holding levels/level1.json");
            engine::Paths::SetAssetsPath(argv[++i]);
        } else if (level < 0 && cli::ParseWhole(a.c_str(), 0, 40, level)) {
        } else {
            std::fprintf(stderr, "ragfall levels picture: expected a level from 1 to 40 (0 for the bonus level) and "
                                 "--out FILE.png [--assets DIR], got '%s'\nusage: ragfall levels picture N --out FILE.png\n",
                         a.c_str());
            return 2;
        }
    }
    if (level < 0 || out.empty()) {
        std::fprintf(stderr, "usage: ragfall levels picture N --out FILE.png\n");
        return 2;
    }
    // Check the file first, so a bad one is reported as such rather than as an empty picture.
    content::LevelFile file;
    std::string error;
    const std::string path = level == 0 ? content::BonusLevelFilePath() : content::LevelFilePath(level);
    if (!content::LoadLevelFile(path, file, &error)) {
        std::fprintf(stderr, "ragfall levels picture: %s\n", error.c_str());
        return 2;
    }

    // The scene's store must neither read nor write the player's own progress.
    char scratch[] = "/tmp/ragfall-picture-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::fprintf(stderr, "ragfall levels picture: no temporary directory\n");
        return 1;
    }
    engine::Paths::SetPersistentDataPath(scratch);
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{scratch};

    // Offscreen unless the user chose a video driver: a picture needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Window window;
    engine::WindowOptions options;
    options.width = kColumnWidth;
    options.height = kHeight;
    options.hidden = true;
    options.resizable = false;
    options.highDpi = false;
    options.vsync = false;
    if (!window.Open(options)) {
        std::fprintf(stderr, "ragfall levels picture: no GL context could be opened\n");
        return 1;
    }
    int status = 1;
    {
        engine::Engine engine;
        engine.AddSystem<engine::GLRenderSystem>(&window);
        auto& grab = engine.AddSystem<FrameGrabber>();
        engine.SetBuildList(content::MakeBuildList());
        engine.LoadSceneNow(level == 0 ? engine::SceneManager::BuildIndexOf("Bonus 1") : level);
        ShowEveryPiece();
        engine.Frame(1.0f / 60);

        // Only the course: no panels, no game cameras, nothing switched off for being far away.
        for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) c->SetEnabled(false);
        for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>()) c->SetEnabled(false);

        const float top = file.launchPosition.y + 8, bottom = file.finishHeight - 4;
        const float span = (top - bottom) / kColumns;
        engine::GameObject& eye = engine::GameObject::Create("LevelPictureCamera");
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = 2000;
        camera.fogStart = camera.fogEnd = 0;

        const int width = kColumnWidth * (kColumns + 1);
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * kHeight * 4, 255);
        bool ok = true;
        auto shoot = [&](engine::Vector3 position, engine::Vector3 euler, float halfHeight, int column, int rows) {
            eye.transform().SetPositionAndRotation(position, engine::math::Euler(euler));
            camera.orthographicSize = halfHeight;
            grab.wanted = true;
            engine.Frame(1.0f / 60);
            if (!grab.ok) {
                ok = false;
                return;
            }
            Blit(picture, width, grab.rgba, grab.width, grab.height, column * kColumnWidth, 0, rows);
        };
        // Side view from −z (the launch side), looking along +z; each column a third of the height.
        for (int c = 0; c < kColumns; ++c) {
            const float mid = top - span * (c + 0.5f);
            shoot({0, mid, -400}, {0, 0, 0}, span / 2, c, kHeight);
        }
        // Top view, straight down, 50 m across, beside the side view.
        const float across = 50;
        shoot({0, top + 200, 0}, {90, 0, 0}, across / 2 * kHeight / kColumnWidth, kColumns, kHeight);
        // A dark rule between the columns.
        for (int c = 1; c <= kColumns; ++c)
            for (int y = 0; y < kHeight; ++y)
                for (int x = c * kColumnWidth - 1; x <= c * kColumnWidth; ++x) {
                    std::uint8_t* p = &picture[(static_cast<std::size_t>(y) * width + x) * 4];
                    p[0] = p[1] = p[2] = 40;
                }
        if (ok && engine::Screenshot::WritePng(out, picture, width, kHeight)) {
            std::printf("%s\n", out.c_str());
            status = 0;
        } else {
            std::fprintf(stderr, "ragfall levels picture: could not write %s\n", out.c_str());
        }
    }
    return status;
}
