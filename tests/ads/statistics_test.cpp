// The statistics upload: the report, when nothing is sent, and what happens
// to the counts after success, refusal and counting meanwhile.
#include <gtest/gtest.h>

#include "ad_test_support.h"
#include "platform/Clock.h"
#include "platform/Device.h"

using namespace ads_test;
using korvane::adsdk::LogLevel;
using namespace std::chrono_literals;

namespace {

// Checks how stored ad counts travel to the stats route and what becomes of them afterwards. A
// test seeds counters in the library's containers, scripts the server's reply and calls start(),
// whose Initialize sets off both the start-up exchange and the upload. It then waits for a request
// or a log line and reads the containers again. Counts must be seeded before start(), for the
// report is made from what is stored then.
constexpr const char* kStatsPath = "/adwick/api/stats";
constexpr const char* kStartupPath = "/adwick/api/startup_request";

class StatisticsTest : public testing::Test {
 protected:
  // The start-up route gets a valid answer with nothing in it, so that exchange ends well and
  // leaves the counts alone.
  StatisticsTest() { fixture_.answerStartup(R"({"application": {}})"); }

  static platform::SettingsContainer counter(const char* name) {
    // Opens the container or makes it if it is not there, so tests can use it before the library
    // has. value() throws if neither works.
    return libraryContainer().createContainer(name, platform::CreateDisposition::Always).value();
  }

  void start() {
    auto& manager = adManager();
    manager.SetLogLevel(LogLevel::Debug);
    manager.Initialize(1);
  }

  void answerStats(int status, std::chrono::milliseconds delay = 0ms) {
    fixture_.server().route("POST", kStatsPath, veltrax_test::Reply::with(status, "", "text/plain").after(delay));
  }

  // The 999 milliseconds are there for the report's timestamp: it must be cut to 1767225600
  // seconds, and rounding would give one more.
  platform::ScopedManualClock clock_{1767225600999};
  // The library's news lines are tracing: shown at the debug level.
  platform::ScopedLogLevel logLevel_{platform::LogLevel::debug};
  platform::ScopedDebugOutputCapture capture_;
  ServerFixture fixture_;
};

}  // namespace

TEST_F(StatisticsTest, ReportCarriesTheCountsUnderThePackageName) {
  platform::ScopedHostValue region("home_region", std::string("DE"));
  ASSERT_TRUE(counter("BannerImpressions").insert("smaato", std::int32_t{1}));
  answerStats(204);
  start();
  ASSERT_TRUE(waitUntil([&] { return fixture_.requestsTo(kStatsPath) == 1; }));

  const auto request = fixture_.lastRequestTo(kStatsPath);
  EXPECT_EQ(request->header("Content-Type").rfind("application/json", 0), 0u);
  const Json::Value body = parseJson(request->body);
  ASSERT_EQ(body.getMemberNames(), std::vector<std::string>{platform::packageName()});
  const Json::Value& report = body[platform::packageName()];
  EXPECT_EQ(report["platform"].asString(), platform::deviceFamily());
  EXPECT_EQ(report["timestamp"].asInt64(), 1767225600);
  EXPECT_EQ(report["networkCountry"].asString(), "");
  EXPECT_EQ(report["simCountry"].asString(), "");
  EXPECT_EQ(report["locale"].asString(), "DE");
  EXPECT_EQ(report["impressions"].getMemberNames(), std::vector<std::string>{"smaato"});
  EXPECT_EQ(report["impressions"]["smaato"].asInt(), 1);
  // Kinds without counts are still sent, as empty objects rather than null.
  EXPECT_TRUE(report["clicks"].isObject() && report["clicks"].empty());
  EXPECT_TRUE(report["requests"].isObject() && report["requests"].empty());

  // 204 is success: the sent counts are gone.
  EXPECT_TRUE(waitUntil([] { return counter("BannerImpressions").values().empty(); }));
}

TEST_F(StatisticsTest, NoCountsNoPost) {
  start();
  ASSERT_TRUE(waitUntil([&] { return fixture_.requestsTo(kStartupPath) == 1; }));
  // The start-up exchange is let through to its end first, so that an upload has had time to show
  // up before its absence is checked.
  ASSERT_TRUE(waitUntil([&] { return capture_.count("startup answer applied") == 1; }));
  EXPECT_EQ(fixture_.requestsTo(kStatsPath), 0u);
}

TEST_F(StatisticsTest, RefusedUploadKeepsTheCounts) {
  ASSERT_TRUE(counter("BannerClicks").insert("pubcenter", std::int32_t{3}));
  answerStats(404);
  start();
  // The log line is awaited, not the request, because the counts can only be judged once the reply
  // has been dealt with.
  ASSERT_TRUE(waitUntil([&] { return capture_.count("HTTP post to api/stats unsuccessful: Not Found") == 1; }));
  EXPECT_EQ(storedInt(counter("BannerClicks"), "pubcenter"), 3);
}

TEST_F(StatisticsTest, UploadWithTheServerDownKeepsTheCounts) {
  ASSERT_TRUE(counter("BannerRequests").insert("adduplex", std::int32_t{2}));
  // The server stops before start(), so the post finds nobody listening.
  fixture_.server().stop();
  start();
  ASSERT_TRUE(waitUntil([&] { return capture_.count("HTTP post to api/stats failed") == 1; }));
  EXPECT_EQ(storedInt(counter("BannerRequests"), "adduplex"), 2);
}

TEST_F(StatisticsTest, CountsMadeDuringTheUploadSurviveIt) {
  auto impressions = counter("BannerImpressions");
  ASSERT_TRUE(impressions.insert("smaato", std::int32_t{1}));
  ASSERT_TRUE(impressions.insert("pubcenter", std::int32_t{4}));
  answerStats(200, 2000ms);  // long enough to count meanwhile
  start();
  // The report has been sent by now, so what is counted next cannot be in it.
  ASSERT_TRUE(waitUntil([&] { return fixture_.requestsTo(kStatsPath) == 1; }));
  // Two more impressions while the post is under way.
  ASSERT_TRUE(impressions.insert("smaato", std::int32_t{3}));
  ASSERT_TRUE(waitUntil([&] { return capture_.count("statistics uploaded") == 1; }));
  // The sent count is subtracted instead of the entry being cleared: 3 stored less 1 sent leaves
  // 2. For pubcenter 4 less 4 leaves nothing, and its entry goes.
  EXPECT_EQ(storedInt(impressions, "smaato"), 2);
  EXPECT_FALSE(impressions.hasKey("pubcenter"));
}
