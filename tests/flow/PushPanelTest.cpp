// The launch panel: aiming by touch, orbiting the start camera, the start button, the tool previews
// and the launch routine's order, timing and forces; and the power bar.
#include "LevelUIFixture.h"

#include "platform/render/Screen.h"

namespace leveltest {
namespace {

// Drives the launch panel with injected pointer input and button presses, then reads back panels,
// camera priorities, clock times and body velocities. A launch test goes through a fixed order:
// open the level, aim or press the start button so that the power bar shows, pin the power, press
// the push button, then run frames until each stage is seen. Times come from the engine clock in
// frames of 1/60 s, so tolerances of 0.05 s mean three frames. The strength of a blast is checked
// by computing the expected mean velocity from the parts' positions first and comparing it after
// one physics step.
class PushPanelTest : public LevelUIFixture {
protected:
    // A level whose start camera has settled on the character.
    void OpenLevel() {
        // The settling frames matter to every aim that follows: a screen point worked out from the
        // torso would miss it if the camera were still moving.
        Open(1);
        Frames(20);
    }

    // A waiting preview also carries StartPosition but keeps its animator disabled, so the enabled
    // flag is what tells a tool in mid-strike from one on show.
    int StrikingTools() const {
        int n = 0;
        for (engine::Animator* a : engine::FindObjectsOfType<engine::Animator>())
            if (a->GetComponent<game::StartPosition>() && a->enabled()) ++n;
        return n;
    }
    game::PushPanel& Launch() const { return *panels.pushPanel; }

    // The frame after the injection lets the panel handle the event, so a caller may read the
    // status straight away. Because each touch helper spends a frame of its own, a press and its
    // release never fall into the same one.
    void TouchDown(const engine::Vector2& at) {
        engine::Input::InjectPointerDown(at);
        e->Frame(1.0f / 60);
    }
    void TouchMove(const engine::Vector2& at) {
        engine::Input::InjectPointerMove(at);
        e->Frame(1.0f / 60);
    }
    void TouchUp(const engine::Vector2& at) {
        engine::Input::InjectPointerUp(at);
        e->Frame(1.0f / 60);
    }
    // The screen point is taken once, before the press, so the release lands on the same spot even
    // if the press changes the view.
    void AimAtTheTorso() {
        const engine::Vector2 at = ScreenPoint(Torso());
        TouchDown(at);
        TouchUp(at);
    }
    // With the speed at 0 the bar stops swinging, so the written value is still there when the
    // launch reads it some frames later.
    void SetPower(float value) {
        SetField speed("_speed", 0), v("_value", value);
        panels.powerBar->Fields(speed);
        panels.powerBar->Fields(v);
    }

    // The mass-weighted mean velocity of a character's parts.
    static engine::Vector3 MeanVelocity(game::Human& h) {
        engine::Vector3 sum(0);
        float mass = 0;
        for (game::PartOfBody* p : h.PartsManager()->Parts()) {
            // Weighting by mass gives the velocity of the common centre of mass. Forces between
            // the parts cancel in it, so joints tugging at each other do not blur the result as
            // they would for a single part.
            sum += p->Rigidbody()->velocity() * p->Rigidbody()->mass();
            mass += p->Rigidbody()->mass();
        }
        return sum / mass;
    }
    // What an explosion at `centre` of `force` over radius 5 gives the parts on average.
    static engine::Vector3 ExpectedMeanChange(game::Human& h, const engine::Vector3& centre, float force) {
        // Call it before the physics step, because it uses where the parts are now. The centre
        // must not coincide with a part's centre of mass, as the direction between them would then
        // be undefined.
        engine::Vector3 sum(0);
        float mass = 0;
        for (game::PartOfBody* p : h.PartsManager()->Parts()) {
            const engine::Vector3 c = p->Rigidbody()->worldCenterOfMass();
            const float d = glm::distance(c, centre);
            // The push fades linearly to nothing at distance 5: with force 12, a part 2.5 away
            // gains 12 * (1 - 0.5) = 6. Parts further out add no velocity, yet their mass still
            // counts below and lowers the mean.
            if (d < 5) sum += glm::normalize(c - centre) * force * (1 - d / 5) * p->Rigidbody()->mass();
            mass += p->Rigidbody()->mass();
        }
        return sum / mass;
    }
    // Runs frames until one physics step has run after now.
    void OneStep() {
        // Rendered frames and physics steps need not line up, so a single frame may run no step.
        // Waiting on the step counter guarantees that an impulse has reached the velocities.
        const auto steps = e->fixedStepCount();
        while (e->fixedStepCount() == steps) e->Frame(1.0f / 60);
    }
};

// ---------------------------------------------------------------- aiming

TEST_F(PushPanelTest, ATouchOnTheBodyPlacesTheArrowThereAndShowsThePowerBar) {
    OpenLevel();
    // Checked before the touch, so that the bar seen afterwards can only have come from it.
    ASSERT_FALSE(panels.powerBar->gameObject().activeSelf());
    const engine::Vector3 torso = Torso();
    TouchDown(ScreenPoint(torso));
    EXPECT_EQ(Launch().Status(), game::PushPanel::Down::Character);
    EXPECT_TRUE(panels.powerBar->gameObject().activeSelf());
    EXPECT_TRUE(panels.pushButton->activeInHierarchy());
    for (engine::GameObject* b : {panels.shopButton, panels.weaponsButton, panels.settingsButton})
        EXPECT_FALSE(b->activeSelf()) << b->name();
    engine::Transform* arrow = Launch().Arrow();
    ASSERT_NE(arrow, nullptr);
    // The arrow stands 0.2 off the surface, which leaves 0.4 of the bound for the way from the
    // touched surface to the torso point.
    EXPECT_LT(glm::distance(arrow->position(), torso), 0.6f);
    // It stands 0.2 off the surface and points at it.
    const engine::Vector3 tip = arrow->position() + 0.2f * arrow->forward();
    EXPECT_LT(glm::distance(tip, torso), glm::distance(arrow->position(), torso));

    // Dragging off the body leaves the arrow at the last point on it and turns no camera.
    const engine::Vector3 placed = arrow->position();
    const engine::Vector3 centreAngles = center->eulerAngles();
    // What the finger does is settled by where the press began, so the status stays Character
    // although this point is off the body.
    TouchMove({20, 20});
    EXPECT_EQ(Launch().Status(), game::PushPanel::Down::Character);
    EXPECT_EQ(arrow->position(), placed);
    EXPECT_EQ(center->eulerAngles(), centreAngles);
    TouchUp({20, 20});
    EXPECT_EQ(Launch().Status(), game::PushPanel::Down::Null);
}

TEST_F(PushPanelTest, ADragThatStartsOffTheBodyOrbitsTheStartCamera) {
    OpenLevel();
    // Positions are fractions of the screen, so the expected angles hold at whatever resolution
    // the test runs.
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::Vector3 before = center->eulerAngles();
    TouchDown({0.1f * w, 0.1f * h});
    EXPECT_EQ(Launch().Status(), game::PushPanel::Down::Other);
    TouchMove({0.35f * w, 0.15f * h});
    const engine::Vector3 after = center->eulerAngles();
    // The turn is the drag as a share of the screen times the sensitivity. Here the finger moves
    // 0.25 of the width and 0.05 of the height, so a sensitivity of 100 would give 25 degrees of
    // yaw and -5 of pitch.
    const float s = Launch()._sensivity;
    // The remainder brings the difference into -180 to 180, so a yaw going from 359 to 1 counts as
    // 2 and not as -358.
    EXPECT_NEAR(std::remainder(after.y - before.y, 360.0f), s * 0.25f, 0.05f);
    EXPECT_NEAR(std::remainder(after.x - before.x, 360.0f), -s * 0.05f, 0.05f);
    EXPECT_FALSE(panels.powerBar->gameObject().activeSelf());
    TouchUp({0.35f * w, 0.15f * h});
}

TEST_F(PushPanelTest, TheSelectedToolWaitsBesideThePlayerAndOnlyOnePreviewShowsAtATime) {
    OpenLevel();
    // The list is gathered anew on every call, since a change of tool replaces the object. The
    // pointer in `first` must not be used once another tool has been shown.
    auto previews = [&] {
        std::vector<engine::GameObject*> out;
        for (game::StartPosition* p : player->GetComponentsInChildren<game::StartPosition>()) out.push_back(&p->gameObject());
        return out;
    };
    ASSERT_EQ(previews().size(), 1u);
    engine::GameObject* first = previews()[0];
    EXPECT_EQ(first->name(), "Glove(Clone)");
    EXPECT_EQ(first->transform().localPosition(), engine::Vector3(-1.25f, 1.25f, 2.25f));
    // The disabled animator is also what keeps a waiting preview out of StrikingTools().
    EXPECT_FALSE(first->GetComponent<engine::Animator>()->enabled());
    Launch().ShowWeapon(3);
    e->Frame(1.0f / 60);
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_EQ(previews()[0]->name(), "Pan(Clone)");
    Launch().ShowWeapon(99);  // no such tool: the preview goes, nothing else happens
    e->Frame(1.0f / 60);
    EXPECT_TRUE(previews().empty());
    EXPECT_TRUE(Logged("no launch tool 99"));
    // Showing tool 3 was only a preview and left the selection alone, so a refresh brings back the
    // glove.
    Launch().RefreshWeapon();
    e->Frame(1.0f / 60);
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_EQ(previews()[0]->name(), "Glove(Clone)");
}

// ---------------------------------------------------------------- the launch

TEST_F(PushPanelTest, TheTouchAimedLaunchStrikesTheEnemiesThenThePlayerInOrderAndInTime) {
    options.enemies = 2;
    OpenLevel();
    AimAtTheTorso();
    SetPower(1);
    // The pose is copied now because the arrow is hidden by the push and no longer exists at the
    // end, while the blast and the tool position are still measured from it.
    const engine::Vector3 arrowAt = Launch().Arrow()->position();
    const engine::Vector3 arrowForward = Launch().Arrow()->forward();
    // Inactive objects are counted too, so the copies that wait hidden are included. The same
    // total during the strikes shows that nothing was created in mid-launch.
    const std::size_t objects = engine::FindObjectsOfType<engine::Transform>(true).size();
    Press(panels.pushButton);
    const float t0 = engine::Time::time();
    // 1. Bar and arrow away at once, the back camera takes over, the preview is put away.
    EXPECT_FALSE(panels.powerBar->gameObject().activeSelf());
    EXPECT_FALSE(Launch().Arrow()->gameObject().activeSelf());
    EXPECT_EQ(backCam->priority, 2);
    EXPECT_TRUE(player->GetComponentsInChildren<game::StartPosition>().empty());
    // 2-3. Two seconds later a tool strikes beside each enemy, turned to face back.
    ASSERT_TRUE(RunUntil([&] { return StrikingTools() > 0; }, 5));
    EXPECT_NEAR(engine::Time::time() - t0, 2, 0.05f);
    EXPECT_EQ(StrikingTools(), 2);
    EXPECT_TRUE(enemies[0]->Animator()->enabled());  // not launched yet
    // 4-5. 0.8 s later the enemies fly off at half strength.
    ASSERT_TRUE(RunUntil([&] { return !enemies[0]->Animator()->enabled(); }, 2));
    // This is the 2 s camera wait plus the first 0.8 s strike wait.
    EXPECT_NEAR(engine::Time::time() - t0, 2.8f, 0.05f);
    EXPECT_FALSE(enemies[1]->Animator()->enabled());
    // The blast sits 2 above and 3 along +z from the enemy, so it throws the body towards -z.
    const engine::Vector3 enemyCentre = enemies[0]->transform().position() + engine::Vector3(0, 2, 3);
    // Worked out before the next step moves the parts, from the same positions the blast acts on.
    // The force of 6 is half of the player's 12.
    const engine::Vector3 enemyExpected = ExpectedMeanChange(*enemies[0], enemyCentre, 6);
    // 6. The selected tool strikes at the arrow. Every strike is a copy made with the level.
    EXPECT_EQ(StrikingTools(), 3);
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), objects);
    engine::Animator* tool = Launch().SelectedWeapon();
    ASSERT_NE(tool, nullptr);
    // With the arrow 0.2 off the surface, 0.3 along its direction puts the tool 0.1 past the
    // touched point.
    EXPECT_LT(glm::distance(tool->transform().position(), arrowAt + 0.3f * arrowForward), 1e-3f);
    EXPECT_FALSE(panels.ui->Pushed());
    OneStep();
    // The step also brings gravity and joint forces, hence the margin: an expected speed of 4
    // allows an error of 0.25 * 4 + 0.3 = 1.3.
    EXPECT_LT(glm::distance(MeanVelocity(*enemies[0]), enemyExpected), 0.25f * glm::length(enemyExpected) + 0.3f);
    // 7-8. Another 0.8 s: the hand-over, with the full strength on the player.
    ASSERT_TRUE(RunUntil([&] { return panels.ui->Pushed(); }, 2));
    EXPECT_NEAR(engine::Time::time() - t0, 3.6f, 0.05f);
    // The centre lies 2 behind the arrow, so the push runs along the arrow into the body. The
    // touched surface is about 2.2 away and would gain 12 * (1 - 2.2 / 5) = 6.72.
    const engine::Vector3 expected = ExpectedMeanChange(*player, arrowAt - 2.0f * arrowForward, 12);
    // Keeps the later comparison meaningful. Above a speed of 1 the margin is smaller than the
    // expected speed itself, so a body that was never pushed cannot pass.
    EXPECT_GT(glm::length(expected), 1.0f);
    // Dropping from 2 to 0 puts the back camera below the player camera's 1, which hands over the
    // view.
    EXPECT_EQ(backCam->priority, 0);
    EXPECT_EQ(playerCam->priority, 1);
    EXPECT_FALSE(panels.pushPanelObject->activeSelf());
    EXPECT_TRUE(panels.gamePanel->activeSelf());
    EXPECT_TRUE(player->JoystickEnable());
    EXPECT_EQ(panels.ui->Canvas()->renderMode, engine::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(canvasCam->gameObject().activeSelf());
    const auto* start = LastEvent("level_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Param(*start, "level_number"), "1");
    EXPECT_EQ(Param(*start, "level_loop"), "1");
    EXPECT_EQ(Param(*start, "level_count"), "1");
    EXPECT_EQ(analytics->calls().back(), "Flush");
    OneStep();
    EXPECT_LT(glm::distance(MeanVelocity(*player), expected), 0.25f * glm::length(expected) + 0.3f);
    // 9. The marker is gone.
    EXPECT_EQ(Launch().Arrow(), nullptr);
    EXPECT_EQ(EventCount("level_start"), 1);
}

TEST_F(PushPanelTest, AtNoPowerTheLaunchGivesNoImpulse) {
    OpenLevel();
    AimAtTheTorso();
    SetPower(0);
    Press(panels.pushButton);
    ASSERT_TRUE(RunUntil([&] { return panels.ui->Pushed(); }, 5));
    OneStep();
    const engine::Vector3 v = MeanVelocity(*player);
    // Sideways motion could only come from the blast or from joints settling, so it is held to a
    // tighter limit than the vertical.
    EXPECT_LT(std::abs(v.x) + std::abs(v.z), 0.3f);
    EXPECT_LT(std::abs(v.y), 0.5f);  // a step of gravity at most
}

TEST_F(PushPanelTest, TheStartButtonLaunchHasNoWaitForTheCameraAndKeepsBothStrikeWaitsWithoutEnemies) {
    options.autoPush = true;
    OpenLevel();
    EXPECT_TRUE(panels.startButton->activeSelf());
    EXPECT_FALSE(panels.startButtonBonus->activeSelf());
    // The strike point is an object of the scene, so this launch has an arrow without any touch.
    EXPECT_EQ(Launch().Arrow(), &engine::Find("defaultPushPoint")->transform());
    // Touches do not aim.
    AimAtTheTorso();
    EXPECT_FALSE(panels.powerBar->gameObject().activeSelf());
    // The start button steps the camera back and brings the bar.
    Press(panels.startButton);
    EXPECT_FALSE(panels.startButton->activeSelf());
    EXPECT_TRUE(panels.powerBar->gameObject().activeSelf());
    EXPECT_EQ(backCam->priority, 2);
    SetPower(1);
    Press(panels.pushButton);
    const float t0 = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return StrikingTools() > 0; }, 3));
    // The start button has already moved the camera back, so the 2 s wait falls away. The 0.8 s
    // meant for the enemies' strikes stays even with no enemy, which makes the hand-over 0.8 + 0.8
    // = 1.6 s.
    EXPECT_NEAR(engine::Time::time() - t0, 0.8f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return panels.ui->Pushed(); }, 3));
    EXPECT_NEAR(engine::Time::time() - t0, 1.6f, 0.05f);
    // The fixed strike point stays, hidden.
    ASSERT_NE(Launch().Arrow(), nullptr);
    // One more frame would expose an arrow whose removal was merely delayed.
    e->Frame(1.0f / 60);
    ASSERT_NE(Launch().Arrow(), nullptr);
    EXPECT_FALSE(Launch().Arrow()->gameObject().activeSelf());
}

TEST_F(PushPanelTest, ABonusSceneShowsTheBonusStartButtonAndAPulsingCaption) {
    Open(kBonusIndex);
    Frames(2);
    EXPECT_TRUE(panels.startButton->activeSelf());
    EXPECT_TRUE(panels.startButtonBonus->activeSelf());
    engine::Text* caption = Launch()._bonusText.get();
    ASSERT_TRUE(caption->gameObject().activeSelf());
    // The limits start the wrong way round so that the first samples replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 150; ++i) {
        e->Frame(1.0f / 60);
        lo = std::min(lo, caption->color.g);
        hi = std::max(hi, caption->color.g);
        EXPECT_EQ(caption->color.r, 1);
        EXPECT_EQ(caption->color.b, 0);
    }
    // Only green pulses, between 120 and 199 on the 0 to 255 scale. The slack of 1.5 is there
    // because frames sample the pulse and can miss its exact peak.
    EXPECT_NEAR(lo * 255, 120, 1.5f);
    EXPECT_NEAR(hi * 255, 199, 1.5f);
    Press(panels.startButtonBonus);
    EXPECT_FALSE(panels.startButtonBonus->activeSelf());
    EXPECT_FALSE(caption->gameObject().activeSelf());
    EXPECT_TRUE(panels.powerBar->gameObject().activeSelf());
}

TEST_F(PushPanelTest, ASecondPushWhileTheStrikesPlayLaunchesOnce) {
    OpenLevel();
    AimAtTheTorso();
    Launch().Push();
    // Half a second in, the first launch is still in its 2 s camera wait, so the repeated calls
    // meet a running routine.
    Frames(30);
    Launch().Push();
    Launch().PushOnUI();
    ASSERT_TRUE(RunUntil([&] { return panels.ui->Pushed(); }, 5));
    // A second routine, begun 0.5 s after the first, would hand over 0.5 s after it. These 200
    // frames, over three seconds, leave time for that to show.
    Frames(200);
    EXPECT_EQ(EventCount("level_start"), 1);
    // And touches on the body no longer bring the bar back.
    EXPECT_FALSE(panels.powerBar->gameObject().activeSelf());
}

// ---------------------------------------------------------------- power bar

TEST_F(PushPanelTest, ThePowerBarSwingsBetweenZeroAndOneAndItsMarkerRidesTheFill) {
    OpenLevel();
    AimAtTheTorso();
    game::PowerBar& bar = *panels.powerBar;
    bar._speed = 1.5f;
    float lo = 1, hi = 0, last = bar.Value();
    int turns = 0;
    bool rising = true;
    const float width = bar._fill->rectTransform().rect().width;
    for (int i = 0; i < 300; ++i) {
        e->Frame(1.0f / 60);
        const float v = bar.Value();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
        lo = std::min(lo, v), hi = std::max(hi, v);
        // A turn is a change against the current direction. Equal values are skipped, so a frame
        // without movement is not taken for one.
        if ((v < last) == rising && v != last) rising = !rising, ++turns;
        last = v;
        EXPECT_FLOAT_EQ(bar._fill->fillAmount(), v);
        // The marker's offset is the filled share of the width: on a bar 200 wide, a value of 0.25
        // puts it at 50.
        EXPECT_FLOAT_EQ(bar._hinde->anchoredPosition.x, width * v);
    }
    // Compared exactly: the value has to land on both ends, not just pass near them.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    EXPECT_GE(turns, 4);  // five seconds at 1.5 a second: up and down more than twice
    // Hidden, it stands still.
    bar.gameObject().SetActive(false);
    const float held = bar.Value();
    Frames(30);
    EXPECT_EQ(bar.Value(), held);
}

}  // namespace
}  // namespace leveltest
