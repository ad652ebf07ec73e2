// The window's notice when progress cannot be saved: it names the reason, stays a few seconds while
// play goes on, and is gone once a save works again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/SaveFailureNotice.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Paths.h"
#include "save/LoaderData.h"
#include "save/SaveLoad.h"
#include "support/GameDataDir.h"
#include "support/LogCapture.h"

TEST(SaveFailureNotice, ShowsTheReasonWhileSavesFailAndGoesWhenOneWorks) {
    support::GameDataDir data;
    support::LogCapture log;
    engine::Engine e;
    game::SaveFailureNotice& notice = game::SaveFailureNotice::Create();
    auto& store = engine::GameObject::Create("LoaderData").AddComponent<game::LoaderData>();
    e.RunFrames(2);
    EXPECT_FALSE(notice.Shown());

    // The data directory is a file: nothing can be written under it.
    const std::string blocked = data.path + "/blocked";
    std::ofstream(blocked) << "a file";
    engine::Paths::SetPersistentDataPath(blocked);
    EXPECT_FALSE(store.Save());
    e.RunFrames(2);
    ASSERT_TRUE(notice.Shown());
    ASSERT_TRUE(game::SaveLoad::LastSaveError());
    EXPECT_EQ(notice.Text(), "Progress could not be saved: " + *game::SaveLoad::LastSaveError());

    e.RunFrames(static_cast<int>(game::SaveFailureNotice::kShownSeconds * 60) + 10);
    EXPECT_FALSE(notice.Shown()) << "it fades and play goes on";

    engine::Paths::SetPersistentDataPath(data.path);
    EXPECT_TRUE(store.Save());
    e.RunFrames(2);
    EXPECT_FALSE(notice.Shown());
    EXPECT_FALSE(game::SaveLoad::LastSaveError());
}
