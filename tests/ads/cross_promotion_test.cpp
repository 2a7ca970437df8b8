// Cross-promotion over the stand-in web view: which promotion shows when,
// the player's answers, and the counters posted to the ad server.
#include <gtest/gtest.h>

#include "kit_test_support.h"
#include "platform/Launcher.h"
#include "platform/Lifecycle.h"
#include "platform/WebView.h"

using namespace ads_test;
using korvane::adsdk::PromotionPlacement;
using korvane::adsdk::QZAdType;
using Kind = platform::OverlayContent::Kind;

namespace {

// Upper case here, while the request bodies are expected to carry the same guid in lower case.
constexpr const char* kFirst = "0F8FAD5B-D9CB-469F-A165-70867728950E";
constexpr const char* kSecond = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// The position is written as a bare number and reshow as a quoted string. Arguments are pasted in
// without JSON escaping, so they must not contain quotes or backslashes.
std::string promotion(const char* guid, int position, int reshow, const char* url = "https://example.com/game") {
  return std::string(R"({"guid": ")") + guid + R"(", "click_url": ")" + url +
         R"(", "type": "html", "position": )" + std::to_string(position) +
         R"(, "promo_placement": "1", "reshow": ")" + std::to_string(reshow) + R"(", "html": "<p>play</p>"})";
}

// `banners` marks the answer, so a test can see that it was applied.
std::string answerWith(const std::vector<std::string>& promotions, const std::string& banners) {
  // The comma goes in front of each promotion but the first; with no promotions the array is
  // simply empty and the answer is still valid JSON.
  std::string list;
  for (const auto& p : promotions) list += (list.empty() ? "" : ",") + p;
  return R"({"application": {"providers": ")" + banners + R"(", "providers_int": "", "providers_vid": "pubcenterVid"},
             "promotions": [)" + list + R"(], "settings": []})";
}

// A test routes an answer first, then starts the library, which fetches it and may open the
// dialog. From there it replies to the dialog or fakes a suspend and resume to fetch another
// answer, and it reads the effects from the overlay items and the server's recorded requests.
class CrossPromotionTest : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    // The counter posts get a plain success, so tests can look at the recorded requests without
    // setting up replies of their own.
    for (const char* path : {"/adwick/api/incr_promo_impressions", "/adwick/api/incr_promo_clicks", "/adwick/api/stats"})
      server_.route("POST", path, veltrax_test::Reply::with(200, "{}", "application/json"));
  }

  void answer(const std::vector<std::string>& promotions) {
    promotions_ = promotions;
    route();
  }

  void route() {
    // Each answer gets its own marker: "smaato", then "smaatox", then "smaatoxx". With a repeated
    // one, waitForAnswer would be satisfied by the priority stored from the previous answer and
    // return too early.
    marker_ = "smaato" + std::string(static_cast<std::size_t>(generation_++), 'x');
    server_.route("POST", "/adwick/api/startup_request",
                  veltrax_test::Reply::with(200, answerWith(promotions_, marker_), "application/json"));
  }

  // Waits until the answer now routed was applied, then lets the dialog open.
  void waitForAnswer() {
    // The answer travels through a real socket, so this waits in real time, draining UI work at
    // each poll so that posted steps can run.
    ASSERT_TRUE(waitUntil([&] {
      drainUi();
      return storedString("ProviderPriority_BAN") == marker_;
    }));
    // The answer is applied under the library's lock: a call that takes it
    // returns once the apply step, and the dialog it posts, are done.
    (void)manager().IsCrossPromotionVisible();
    pump(300ms);
  }

  // answer() has to come first, because Initialize sends the startup request that the route must
  // serve.
  void startLibrary() {
    manager().Initialize(1);
    waitForAnswer();
  }

  // The count is a total since the server started, not a number of new requests. A failed
  // assertion leaves only this helper, not the test that called it.
  void waitForRequests(const std::string& path, std::size_t count) {
    ASSERT_TRUE(waitUntil([&] {
      drainUi();
      std::size_t made = 0;
      for (const auto& request : server_.requests())
        if (request.path == path) ++made;
      return made >= count;
    })) << path;
  }

  std::size_t requestsTo(const std::string& path) {
    std::size_t made = 0;
    for (const auto& request : server_.requests())
      if (request.path == path) ++made;
    return made;
  }

  std::optional<platform::OverlayItem> dialog() {
    const auto items = overlayItems(Kind::Promotion);
    if (items.empty()) return std::nullopt;
    return items.front();
  }

  // Needs an open dialog and fails without one. The UI queue is drained before returning, so
  // callers can check at once whether the dialog closed.
  void reply(const std::string& value) {
    const auto shown = dialog();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(platform::deliverOverlayAction(shown->id, value));
    drainUi();
  }

  // The last match in the recorded list wins; an empty string means no impression was posted.
  std::string lastImpressionGuid() {
    std::string guid;
    for (const auto& request : server_.requests())
      if (request.path == "/adwick/api/incr_promo_impressions") guid = parseJson(request.body)["data"]["guid"].asString();
    return guid;
  }

  // A later run's answer: suspend, more than an hour away, resume.
  void nextStartupAnswer() {
    // Routed before the resume, since resuming is what makes the library ask again and the new
    // marker must already be in place.
    route();
    platform::suspending().raise();
    clock->advance(std::chrono::hours(2));
    platform::resuming().raise();
    waitForAnswer();
  }

  std::vector<std::string> promotions_;
  std::string marker_;
  int generation_ = 0;
};

TEST_F(CrossPromotionTest, TheEligiblePromotionWithTheLowestPositionIsShownAndCounted) {
  // The lower position is listed second, so merely taking the first entry would show the wrong
  // promotion.
  answer({promotion(kFirst, 5, 0), promotion(kSecond, 2, 0)});
  startLibrary();
  ASSERT_TRUE(dialog());
  EXPECT_TRUE(manager().IsCrossPromotionVisible());
  waitForRequests("/adwick/api/incr_promo_impressions", 1);
  EXPECT_EQ(lastImpressionGuid(), kSecond);
  // The page's overflow script is handed to the web view, never run.
  const auto scripts = platform::recordedWebViewScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_NE(scripts.front().find("SetBodyOverFlowHidden"), std::string::npos);
}

TEST_F(CrossPromotionTest, ImpressionAndClickBodiesAndAYesDisablesThePromotion) {
  platform::ScopedHostValue launcher("launcher", std::string("record"));
  // Clears launches recorded by earlier tests, as the whole list is compared below.
  platform::clearRecordedLaunches();
  answer({promotion(kFirst, 1, 0)});
  startLibrary();
  waitForRequests("/adwick/api/incr_promo_impressions", 1);
  reply("yes");
  waitForRequests("/adwick/api/incr_promo_clicks", 1);
  ASSERT_TRUE(waitUntil([&] {
    drainUi();
    return !manager().IsCrossPromotionVisible();
  }));
  EXPECT_EQ(platform::recordedLaunches(), std::vector<std::string>{"https://example.com/game"});
  for (const char* path : {"/adwick/api/incr_promo_impressions", "/adwick/api/incr_promo_clicks"}) {
    SCOPED_TRACE(path);
    std::optional<veltrax_test::RecordedRequest> request;
    for (const auto& made : server_.requests())
      if (made.path == path) request = made;
    ASSERT_TRUE(request);
    // Member order is part of the exchange.
    const std::string body = request->body;
    // A match at index 0 pins the start of the body: jsonver comes first inside data, followed by
    // package_name.
    EXPECT_EQ(body.find(R"({"data":{"jsonver":3,"package_name":")"), 0u) << body;
    EXPECT_NE(body.find(R"("mcc":"")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("guid":"0f8fad5b-d9cb-469f-a165-70867728950e")"), std::string::npos) << body;
    const auto data = parseJson(body)["data"];
    for (const char* member : {"platform", "locale", "aid"}) EXPECT_TRUE(data[member].isString()) << member;
  }
  // A reshow of 0 would let the promotion return at once, so its absence after a fresh answer
  // comes from the yes.
  nextStartupAnswer();
  EXPECT_FALSE(dialog());
}

TEST_F(CrossPromotionTest, ReshowWaitsForMoreThanItsHours) {
  answer({promotion(kFirst, 1, 24)});
  startLibrary();
  ASSERT_TRUE(dialog());
  reply("maybe");  // stays open
  EXPECT_TRUE(dialog());
  // Closing by suspension records no refusal, which leaves the reshow interval as the only thing
  // holding the promotion back.
  platform::suspending().raise();  // closes the dialog
  drainUi();
  EXPECT_FALSE(dialog());

  // 23.5 hours is short of the 24 asked for, so nothing opens; the extra hour below makes it 24.5
  // and the dialog returns.
  clock->advance(std::chrono::minutes(23 * 60 + 30));
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_FALSE(dialog());
  clock->advance(std::chrono::hours(1));
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_TRUE(dialog());
}

TEST_F(CrossPromotionTest, NoComesBackWithTheNextAnswerNeverDoesNot) {
  answer({promotion(kFirst, 1, 0)});
  startLibrary();
  reply("no");
  EXPECT_FALSE(dialog());
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_FALSE(dialog()) << "a refused promotion is not offered again in the same run";
  nextStartupAnswer();
  ASSERT_TRUE(dialog()) << "the next answer brings it back";

  // Unlike "no", this refusal has to outlast both a fresh answer and a direct show request.
  reply("never");
  EXPECT_FALSE(dialog());
  nextStartupAnswer();
  EXPECT_FALSE(dialog());
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_FALSE(dialog());
}

TEST_F(CrossPromotionTest, AnyOtherAnswerIsLoggedAndTheDialogStays) {
  platform::ScopedDebugOutputCapture capture;
  answer({promotion(kFirst, 1, 0)});
  startLibrary();
  reply("maybe");
  EXPECT_TRUE(dialog());
  EXPECT_EQ(capture.count("Received invalid value maybe from webview script notify."), 1u);
}

TEST_F(CrossPromotionTest, NothingShowsWhileTheBannersAreHidden) {
  answer({promotion(kFirst, 1, 0)});
  startLibrary();
  reply("no");
  nextStartupAnswer();
  ASSERT_TRUE(dialog());
  // The suspension closes the dialog without a refusal, so the promotion remains eligible. The
  // hidden banners are then what blocks it, as the last check confirms by showing it once they are
  // back.
  platform::suspending().raise();
  drainUi();
  manager().HideBanners();
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_FALSE(dialog());
  manager().ShowBanners();
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_TRUE(dialog());
}

TEST_F(CrossPromotionTest, APageThatLoadsWhileAVideoIsOnScreenClosesWithoutAnImpression) {
  answer({promotion(kFirst, 1, 0)});
  // The video provider and its place in the order are set before the library starts; the key
  // matches providers_vid in the routed answer, so applying that answer keeps it.
  setPriority(QZAdType::Video, {u"pubcenterVid"});
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  startLibrary();
  reply("no");  // out of the way until asked again
  waitForRequests("/adwick/api/incr_promo_impressions", 1);
  nextStartupAnswer();
  ASSERT_TRUE(dialog());
  platform::suspending().raise();
  drainUi();
  // Baseline for the final check, since the dialogs opened before the video have impressions of
  // their own.
  const std::size_t impressions = requestsTo("/adwick/api/incr_promo_impressions");

  manager().LoadAndPlayVideo();
  pump(2s);
  ASSERT_TRUE(manager().IsVideoShowing());
  manager().ShowCrossPromotion(PromotionPlacement::ON_STARTUP);
  pump(200ms);
  EXPECT_FALSE(dialog());
  EXPECT_FALSE(manager().IsCrossPromotionVisible());
  // Leaves time for a late impression to be posted before the count is compared.
  pump(500ms);
  EXPECT_EQ(requestsTo("/adwick/api/incr_promo_impressions"), impressions);
}

TEST_F(CrossPromotionTest, APageThatFailsToLoadClosesTheDialog) {
  platform::ScopedDebugOutputCapture capture;
  // Set before the start, because the dialog and its page load happen inside startLibrary().
  platform::setWebViewNavigationFailure(12);
  answer({promotion(kFirst, 1, 0)});
  startLibrary();
  EXPECT_FALSE(dialog());
  EXPECT_FALSE(manager().IsCrossPromotionVisible());
  EXPECT_EQ(capture.count("Failed to load cross promotion 0f8fad5b-d9cb-469f-a165-70867728950e html: 12"), 1u);
  // The setting is made through a free function and not held by the fixture, so it is put back for
  // the tests that follow.
  platform::setWebViewNavigationFailure(0);
}

}  // namespace
