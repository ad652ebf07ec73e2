// The legal links, the social SDK's start-up and the iOS-only objects.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/ScriptedSocial.h"
#include "platform/services/Services.h"
#include "services/LinkOpener.h"
#include "services/OnlyIos.h"
#include "services/SocialInitialize.h"
#include "support/LogCapture.h"

using namespace game;

// The scripted browser must be in Services before the buttons are used, because its record is what
// the checks read. Entries keep the order of the calls, so index 0 is the privacy page and index 1
// the terms page.
TEST(LinksTest, PrivacyAndTermsOpenTheirPagesThroughTheBrowserService) {
    auto browser = std::make_shared<engine::ScriptedBrowser>();
    engine::Services::SetBrowser(browser);
    engine::Engine e;
    auto& links = engine::GameObject::Create("Links").AddComponent<LinkOpener>();
    links.OpenPrivacyPolicy();
    links.OpenTermsOfUse();
    // Fatal on purpose: the lines below index the record and would read past its end if a page had
    // not opened.
    ASSERT_EQ(browser->opened().size(), 2u);
    EXPECT_EQ(browser->opened()[0], links._termsOfUseUrl + "#privacy") << "the same page, at its privacy section";
    EXPECT_EQ(browser->opened()[1], links._termsOfUseUrl);
    EXPECT_TRUE(engine::LocalBrowser::IsWebAddress(browser->opened()[0]));
    // Services outlives the test, so the browser is taken out again and cannot serve the next
    // test.
    engine::Services::SetBrowser(nullptr);
}

TEST(LinksTest, WithNoBrowserThePressIsLoggedAndNothingElseHappens) {
    support::LogCapture log;
    int opened = 0;
    // The second callback answers false and the first counts its calls. A count still at 0 after
    // the press shows that no opening was even tried.
    engine::Services::SetBrowser(std::make_shared<engine::LocalBrowser>(
        [&](const std::string&) {
            ++opened;
            return false;
        },
        [] { return false; }));
    engine::Engine e;
    engine::GameObject::Create("Links").AddComponent<LinkOpener>().OpenPrivacyPolicy();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(log.lines.empty());
    engine::Services::SetBrowser(nullptr);
}

TEST(SocialInitializeTest, StartsTheSdkOrReportsTheActivationAndTheSdksScreensHoldTheGame) {
    struct Case {
        bool already, succeeds;
        std::vector<std::string> calls;
        bool failureLogged;
    };
    // An SDK that is already up is only told of the activation. A fresh start calls Initialize
    // first and reports the activation only if that succeeded; a failed one stops there and logs.
    for (const Case& c : {Case{true, true, {"ActivateApp"}, false}, Case{false, true, {"Initialize", "ActivateApp"}, false},
                          Case{false, false, {"Initialize"}, true}}) {
        support::LogCapture log;
        auto social = std::make_shared<engine::ScriptedSocial>();
        // Both answers are scripted before AddComponent, since the calls are checked right after
        // it without running a frame.
        social->SetInitialized(c.already);
        social->SetInitializeSucceeds(c.succeeds);
        engine::Services::SetSocial(social);
        engine::Engine e;
        engine::GameObject::Create("Social").AddComponent<SocialInitialize>();
        EXPECT_EQ(social->calls(), c.calls);
        EXPECT_EQ(log.Has("Failed to Initialize the Social SDK"), c.failureLogged);
        // The failed start is covered here too: hiding the game sets the time scale to 0 and
        // showing it again restores 1, whether or not the SDK came up.
        if (!c.already) {
            social->ChangeVisibility(false);
            EXPECT_EQ(engine::Time::timeScale(), 0);
            social->ChangeVisibility(true);
            EXPECT_EQ(engine::Time::timeScale(), 1);
        }
        engine::Services::SetSocial(nullptr);
    }
}

TEST(OnlyIosTest, TheObjectGoesAsSoonAsItWakes) {
    engine::Engine e;
    engine::GameObject& o = engine::GameObject::Create("RestorePurchases");
    o.AddComponent<OnlyIos>();
    e.Frame(1.0f / 60);
    EXPECT_EQ(engine::Find("RestorePurchases"), nullptr);
}
