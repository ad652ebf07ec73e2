// The drop-test developer scene: a reader can follow the fall in its log.
#include <algorithm>

#include "CharacterTestSupport.h"
#include "content/course/DropTestScene.h"

namespace {

TEST(DropTestSceneTest, TheLogTellsWhatBrokeWasCutAndWasThrown) {
    chartest::DataDir data;
    chartest::LogCapture log;
    engine::Engine e;
    engine::SceneEntry scene;
    scene.name = "drop-test";
    scene.build = content::BuildDropTestScene;
    e.SetBuildList({scene});
    e.LoadSceneNow(0);
    e.RunUntil([&] { return log.Has("Drop test: at rest"); }, 30);
    EXPECT_TRUE(log.Has("Drop test: Player dropped from"));
    EXPECT_TRUE(log.Has("shattered"));
    EXPECT_TRUE(log.Has(" broke on "));
    EXPECT_TRUE(log.Has(" was cut by "));
    EXPECT_TRUE(log.Has(" was thrown up at "));
    EXPECT_TRUE(log.Has("Drop test: at rest after"));
    // One line per frame in which something happened.
    std::vector<std::string> frames;
    for (const auto& l : log.lines)
        if (l.rfind("Drop test frame ", 0) == 0) frames.push_back(l.substr(0, l.find(' ', 16)));
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end());
    EXPECT_GE(frames.size(), 4u);
}

}  // namespace
