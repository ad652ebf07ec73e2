// Frame figures: one JSON line per second of game time with every figure, and the F3 overlay's
// label showing the same ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/FrameStats.h"
#include "platform/ui/Text.h"

namespace {

// Runs a little over three seconds of game time, checks the overlay while the engine lives, then
// reads the written file back line by line.
TEST(UiFrameStatsTest, OneJsonLinePerSecondAndAnOverlayWithTheSameFigures) {
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const std::string path = (std::filesystem::temp_directory_path() / ("ragfall-stats-" + std::to_string(getpid()) + ".jsonl")).string();
    {
        // The engine lives in an inner scope so that it and its systems are destroyed before the
        // file is opened for reading.
        engine::Engine e;
        auto& stats = e.AddSystem<engine::FrameStats>(path);
        engine::GameObject& box = engine::GameObject::Create("Box");
        box.AddComponent<engine::BoxCollider>();
        box.AddComponent<engine::Rigidbody>();  // falls for ever: one body awake
        stats.ShowOverlay(true);
        // 185 frames at 1/60 s make about 3.08 s. That completes three seconds, with five frames
        // to spare against rounding, and leaves the fourth unfinished, hence three lines below.
        e.RunFrames(185, 1 / 60.0f);
        EXPECT_EQ(stats.lastSecond().bodiesAwake, 1);
        engine::GameObject* overlay = engine::Find("FrameStatsOverlay");
        ASSERT_NE(overlay, nullptr);
        auto* label = overlay->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        for (const char* figure : {"fps", "frame", "physics", "draw calls", "bodies awake 1"})
            EXPECT_NE(label->text.find(figure), std::string::npos) << label->text;
        stats.ShowOverlay(false);
        EXPECT_FALSE(overlay->activeSelf());
    }
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // Lines are numbered by completed seconds starting at 1, so index 0 holds t = 1 and index
        // 2 holds t = 3.
        EXPECT_EQ(l["t"], static_cast<int>(i) + 1);
        for (const char* key : {"fps", "frame_ms", "frame_ms_max", "physics_ms", "draw_calls", "bodies_awake"})
            EXPECT_TRUE(l.contains(key)) << key;
        EXPECT_GT(l["fps"].get<double>(), 0);
        // The slowest frame of a second can equal that second's frame figure but never be below
        // it.
        EXPECT_GE(l["frame_ms_max"].get<double>(), l["frame_ms"].get<double>());
        EXPECT_EQ(l["bodies_awake"], 1);
    }
}

TEST(UiFrameStatsTest, AFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    engine::Engine e;
    auto& stats = e.AddSystem<engine::FrameStats>("/nonexistent-dir/stats.jsonl");
    // 70 frames are about 1.17 s, enough to complete one second. Before that, lastSecond() would
    // have no finished second to report.
    e.RunFrames(70, 1 / 60.0f);
    EXPECT_GT(stats.lastSecond().fps, 0);
}

}  // namespace
