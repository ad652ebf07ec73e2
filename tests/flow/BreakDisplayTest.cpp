// The break counter and the break close-up: each break counted once by the player, the revival at
// the break that leaves one whole part, the reset on revival, the close-up following the pose.
#include "LevelUIFixture.h"

#include "flow/BreakShowerOnUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace leveltest {
namespace {

// Drives the break counter, the break close-up, the progress bar and the lettering board in an
// opened level. Breaks go in through the player or straight into the counter, and the tests then
// read the count, its text, the overlays and the revival screen. The close-up is started on its
// stage with a part's transform and a duration, and needs frames to run before its pose, picture
// and end can be checked. The helpers index parts and overlays with the same number, so part 8 and
// overlay 8 belong together.
class BreakDisplayTest : public LevelUIFixture {
protected:
    game::PartOfBody& Part(int i) const { return *player->PartsManager()->Part(i); }
    bool Overlay(int i) const { return panels.uiBody->_parts[static_cast<std::size_t>(i)]->activeSelf(); }
    std::string CountText() const { return panels.uiBody->_countText->text; }
};

TEST_F(BreakDisplayTest, EachBreakIsCountedOnceAndShowsThatPartsOverlay) {
    Open(1);
    EXPECT_EQ(panels.uiBody->Count(), 15);
    EXPECT_EQ(panels.uiBody->MaxCount(), 15);
    EXPECT_EQ(CountText(), "15");
    player->SkeletionOnePart(Part(8));
    player->SkeletionOnePart(Part(8));  // the same head again
    EXPECT_EQ(panels.uiBody->Count(), 14);
    EXPECT_EQ(CountText(), "14");
    EXPECT_TRUE(Overlay(8));
    for (int i = 0; i < 15; ++i)
        if (i != 8) {
            EXPECT_FALSE(Overlay(i)) << i;
        }
}

TEST_F(BreakDisplayTest, TheRevivalScreenOpensAtTheBreakThatLeavesOneWholePartAndARevivalResetsTheCounter) {
    ads->SetDeferred(true);
    Open(1);
    // Parts 0 to 12 break, leaving 15 - 13 = 2, one short of opening the revival screen. Part 13
    // then brings the count to 1, and part 14 stays whole.
    for (int i = 0; i < 13; ++i) player->SkeletionOnePart(Part(i));
    EXPECT_EQ(panels.uiBody->Count(), 2);
    EXPECT_FALSE(panels.revivalScreen->gameObject().activeSelf());
    player->SkeletionOnePart(Part(13));
    EXPECT_EQ(CountText(), "1");
    EXPECT_TRUE(panels.revivalScreen->gameObject().activeSelf());
    EXPECT_TRUE(panels.revivalScreen->IsCounting());

    panels.revivalScreen->Revive(true);
    EXPECT_EQ(panels.uiBody->Count(), 15);
    EXPECT_EQ(CountText(), "15");
    // The revival has to hide the overlays as well as restore the number.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(Overlay(i)) << i;
    // Every part counts again after the revival.
    player->SkeletionOnePart(Part(0));
    EXPECT_EQ(panels.uiBody->Count(), 14);
}

TEST_F(BreakDisplayTest, TheCounterNeverGoesBelowZeroAndAnUnknownPartOnlyCounts) {
    Open(1);
    game::UIBody& body = *panels.uiBody;
    // An index without an overlay still takes one off the count, from 15 to 14, and leaves a log
    // line.
    body.BreakPart(99);
    EXPECT_EQ(body.Count(), 14);
    EXPECT_TRUE(Logged("no overlay for body part 99"));
    // Twenty calls meet a count of 14, so a counter without a floor would end below zero. The
    // index wraps at 15, which brings parts 0 to 4 round twice.
    for (int i = 0; i < 20; ++i) body.BreakPart(i % 15);
    EXPECT_EQ(body.Count(), 0);
    EXPECT_EQ(CountText(), "0");
}

TEST_F(BreakDisplayTest, TheCloseUpPutsTheBrokenPartAtTheStageAndCopiesThePose) {
    Open(1);
    Frames(2);
    game::BreakShower& stage = *shower;
    ASSERT_EQ(stage.PlayerBounds().size(), 15u);
    game::BreakShowerOnUI& picture = *panels.breakPicture;
    EXPECT_FALSE(picture.gameObject().activeInHierarchy());
    stage.Show(&Part(8).transform(), 1.8f);
    e->Frame(1.0f / 60);
    e->Frame(1.0f / 60);
    EXPECT_TRUE(stage.IsShowing());
    EXPECT_TRUE(stage._breakCam->activeSelf());
    // The picture may stay hidden when the game panel is inactive, so that case passes too.
    EXPECT_TRUE(picture.gameObject().activeInHierarchy() || !panels.gamePanel->activeSelf());
    EXPECT_EQ(picture._image->texture, picture._renderTexture);
    // The close-up is drawn at the size the picture covers on screen, not larger.
    const engine::Rect shown = engine::RectTransform::Of(picture._image->gameObject()).screenRect();
    // Fractions round up, so a shown width of 200.3 needs a texture 201 pixels wide.
    EXPECT_EQ(picture._renderTexture->width(), static_cast<int>(std::ceil(shown.width)));
    EXPECT_EQ(picture._renderTexture->height(), static_cast<int>(std::ceil(shown.height)));
    EXPECT_LT(picture._renderTexture->width(), 512);
    // The head sits at the stage, the other parts around it as on the player.
    const engine::Vector3 offset = Part(8).transform().position() - stage.transform().position();
    // Subtracting one offset from every part moves the figure as a whole and keeps its pose. With
    // the head at (0, 1.6, 0) and the stage at (900, 900, 900), the offset is (-900, -898.4,
    // -900), and a part at (0, 1, 0) lands at (900, 899.4, 900).
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        engine::Transform& figure = *stage._bounds[static_cast<std::size_t>(i)];
        EXPECT_LT(glm::distance(figure.position(), Part(i).transform().position() - offset), 1e-3f);
        EXPECT_LT(engine::math::Angle(figure.rotation(), Part(i).transform().rotation()), 0.05f);
        // Compared by identity: the figure shares the mesh that the part's current renderer uses,
        // not a copy of it.
        EXPECT_EQ(figure.gameObject().GetComponent<engine::MeshFilter>()->mesh,
                  Part(i).CurrentRenderer()->sharedMesh());
    }
    EXPECT_LT(glm::distance(stage._bounds[8]->position(), stage.transform().position()), 1e-3f);
}

TEST_F(BreakDisplayTest, ASecondBreakRestartsTheCloseUpForAFullTimeInGameTime) {
    Open(1);
    panels.gamePanel->SetActive(true);
    Frames(2);
    game::BreakShower& stage = *shower;
    stage.Show(&Part(3).transform(), 1.8f);
    // The condition is never true, so this runs the full half second and the second Show arrives
    // while the first close-up is still on.
    RunUntil([] { return false; }, 0.5f);
    EXPECT_TRUE(stage.IsShowing());
    const float second = engine::Time::time();
    stage.Show(&Part(5).transform(), 1.8f);
    EXPECT_EQ(stage.ShownBound(), &Part(5).transform());
    ASSERT_TRUE(RunUntil([&] { return !stage.IsShowing(); }, 5));
    // The full 1.8 s counts from the second Show, plus a frame. Keeping the first timer would end
    // it after about 1.3 s and adding the two durations after about 3.1 s, both far outside the
    // tolerance.
    EXPECT_NEAR(engine::Time::time() - second, 1.8f + 1.0f / 60, 0.04f);
    EXPECT_FALSE(stage._breakCam->activeSelf());
    EXPECT_FALSE(panels.breakPicture->gameObject().activeSelf());
    EXPECT_EQ(stage.Shows(), 2);
}

TEST_F(BreakDisplayTest, InSlowMotionTheCloseUpLastsLongerInRealTime) {
    Open(1);
    Frames(2);
    engine::Time::SetTimeScale(0.5f);
    shower->Show(&Part(0).transform(), 1.8f);
    int frames = 0;
    do {
        e->Frame(1.0f / 60);
        ++frames;
    } while (shower->IsShowing() && frames < 1000);
    // At half speed 1.8 s of game time takes 1.8 / 0.5 = 3.6 s of real time, or 216 frames. The
    // limit of 1000 frames in the loop only keeps a close-up that never ends from hanging the
    // test.
    EXPECT_NEAR(frames / 60.0f, 3.6f, 0.1f);
}

TEST_F(BreakDisplayTest, ThePlayersHardestBreakOfAFrameStartsTheCloseUpAndTheSlowMotion) {
    Open(1);
    Frames(2);
    // Set by hand in place of an impact; the next frame has to pick it up and start both the
    // close-up and the slow motion.
    player->PartsManager()->MaxDamagePart = &Part(2);
    e->Frame(1.0f / 60);
    EXPECT_EQ(shower->ShownBound(), &Part(2).transform());
    EXPECT_TRUE(hub->IsSlowMotionRunning());
}

// ---------------------------------------------------------------- progress bar and board

TEST_F(BreakDisplayTest, TheProgressBarFillsAndMovesItsMarkerAcrossTheTrackUnclamped) {
    Open(1);
    game::ProcessBar& bar = *panels.processBar;
    const float width = bar._fill->rectTransform().rect().width;
    // Read before the first SetValue, so it has to be the marker's place for value 0. It also
    // serves as the margin at both ends of the track.
    const float start = bar._arrow->anchoredPosition.x;
    for (float v : {0.0f, 0.25f, 1.0f, 1.2f}) {
        bar.SetValue(v);
        EXPECT_EQ(bar.Value(), v);
        // With a width of 400 and a start of 20 the marker travels 360: 0.25 puts it at 110 and
        // 1.2 at 452, past the end, while the fill stops at 1.
        EXPECT_FLOAT_EQ(bar._arrow->anchoredPosition.x, start + v * (width - 2 * start));
        EXPECT_FLOAT_EQ(bar._fill->fillAmount(), std::min(v, 1.0f));
    }
}

TEST_F(BreakDisplayTest, TheBoardSpellsItsTextInDotsAndLeavesUnknownCharactersBlank) {
    const engine::Mesh one = game::Tablo::Lettering("1", 0.1f, {1, 1, 1, 1});
    const engine::Mesh eleven = game::Tablo::Lettering("11", 0.1f, {1, 1, 1, 1});
    const engine::Mesh unknown = game::Tablo::Lettering("1?", 0.1f, {1, 1, 1, 1});
    EXPECT_GT(one.vertexCount(), 0);
    EXPECT_EQ(eleven.vertexCount(), 2 * one.vertexCount());
    // A character without a glyph adds no vertices, so "1?" has just those of "1".
    EXPECT_EQ(unknown.vertexCount(), one.vertexCount());
    EXPECT_EQ(game::Tablo::Lettering("", 0.1f, {1, 1, 1, 1}).vertexCount(), 0);
    // Centred: as much of "11" left of the middle as right of it.
    engine::Mesh copy = eleven;
    // The lettering is const, so the bounds are recomputed on a copy before the centre is read.
    copy.RecalculateBounds();
    EXPECT_NEAR(copy.bounds().center.x, 0, 1e-4f);
}

}  // namespace
}  // namespace leveltest
