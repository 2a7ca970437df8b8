// The start-up exchange against a scripted loopback server: the request,
// applying an answer, refusing bad ones, resumes and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "ad_test_support.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Lifecycle.h"

using namespace ads_test;
using korvane::adsdk::LogLevel;
using namespace std::chrono_literals;

namespace {

// Drives the ad manager's start-up exchange against a loopback server and checks the request sent,
// the settings served and the state stored. A test usually seeds stored values and host values,
// scripts the answer, calls Initialize, and then waits until the debug log tells how the exchange
// ended. Later exchanges are set off by raising suspend and resume around a jump of the manual
// clock. Because the log is the signal for progress, the tests depend on the exact wording of its
// lines.
constexpr const char* kStartupPath = "/adwick/api/startup_request";

class StartupExchangeTest : public testing::Test {
 protected:
  // The instance is made on first use, so tests seed the stored state first.
  IAdManagerClass& manager() {
    auto& single = adManager();
    single.SetLogLevel(LogLevel::Debug);
    return single;
  }

  // How often the exchange has ended, one way or another.
  std::size_t outcomes() const {
    // An exchange is counted by the line that ends it: applied, refused or no answer. The capture
    // is never emptied, so the sum grows through the whole test and callers wait for a running
    // total, not for a number of new endings.
    return capture_.count("startup answer applied") + capture_.count("startup answer refused") +
           capture_.count("startup exchange got no answer");
  }
  void waitForOutcomes(std::size_t count) {
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
    ASSERT_TRUE(waitUntil([&] { return outcomes() >= count; })) << "the exchange never ended";
  }

  // A suspension of the given length followed by a resume, on the manual clock.
  void suspendFor(std::chrono::milliseconds pause) {
    // The clock has to move between the two events, since the resume handling judges the pause by
    // it. Two hours cost no real waiting this way.
    platform::suspending().raise();
    clock_->advance(pause);
    platform::resuming().raise();
  }

  // Members are destroyed in reverse order, so the server fixture goes first, while the capture,
  // the log level and the manual clock are still in place.
  platform::ScopedManualClock clock_;
  // The library's news lines are tracing: shown at the debug level.
  platform::ScopedLogLevel logLevel_{platform::LogLevel::debug};
  platform::ScopedDebugOutputCapture capture_;
  ServerFixture fixture_;
};

}  // namespace

// The host values are set before manager() is first called, so they are already there when the
// instance is made.
TEST_F(StartupExchangeTest, RequestCarriesThePlatformFactsInOrder) {
  platform::ScopedHostValue family("device_family", std::string("Windows.Mobile"));
  platform::ScopedHostValue product("system_product_name", std::string("Test Box 3000"));
  platform::ScopedHostValue region("home_region", std::string("AT"));
  platform::ScopedHostValue cpu("processor_architecture", std::string("Arm64"));
  fixture_.answerStartup(R"({"application": {}})");
  // The names cross over in the request: NewsLastRead goes out as news_shown_last and
  // NewsLastShown as popup_shown_last. Two different numbers make a mix-up visible.
  ASSERT_TRUE(libraryContainer().insert("NewsLastRead", std::int32_t{111}));
  ASSERT_TRUE(libraryContainer().insert("NewsLastShown", std::int32_t{222}));

  manager().Initialize(5);
  waitForOutcomes(1);

  const auto request = fixture_.lastRequestTo(kStartupPath);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  // Only the start is compared, so a charset after the media type is accepted.
  EXPECT_EQ(request->header("Content-Type").rfind("application/json", 0), 0u);

  const Json::Value body = parseJson(request->body);
  ASSERT_EQ(body.getMemberNames(), std::vector<std::string>{"data"});
  const Json::Value& data = body["data"];
  EXPECT_EQ(data["jsonver"].asInt(), 3);
  EXPECT_EQ(data["package_name"].asString(), platform::packageName());
  // The locale member carries the home region, not a language tag.
  EXPECT_EQ(data["locale"].asString(), "AT");
  EXPECT_EQ(data["version"].asInt(), 5);
  EXPECT_EQ(data["sdkversion"].asInt(), 2);
  EXPECT_EQ(data["platform"].asString(), std::string("Windows.Mobile"));
  // No counters were seeded, so this first start counts from nothing to 1.
  EXPECT_EQ(data["startCount"].asInt(), 1);
  EXPECT_EQ(data["currentversionstartcount"].asInt(), 1);
  EXPECT_EQ(data["device"].asString(), "Test Box 3000");
  EXPECT_EQ(data["cpu"].asString(), "Arm64");
  EXPECT_EQ(data["device_type"].asString(), std::string("Windows.Mobile"));
  EXPECT_EQ(data["osver"].asString(), "win10");
  EXPECT_EQ(data["news_shown_last"].asInt(), 111);
  EXPECT_EQ(data["popup_shown_last"].asInt(), 222);

  // Exactly these members, in this order.
  const std::vector<std::string> order = {"jsonver", "package_name", "locale", "version", "sdkversion",
                                          "platform", "startCount", "currentversionstartcount", "device", "cpu",
                                          "device_type", "osver", "news_shown_last", "popup_shown_last"};
  // With the size equal and each listed name found below, there is no room for a further member.
  EXPECT_EQ(data.size(), order.size());
  // Zero is a usable start because the body opens with the "data" wrapper, so even the first name
  // lies beyond it.
  std::size_t last = 0;
  for (const auto& name : order) {
    // The raw body is searched because the parsed object lists its members sorted by name, which
    // hides the order sent. The quotes and the colon tie the match to a whole member name, so
    // "version" cannot match inside "sdkversion". The pattern expects no space before the colon.
    const std::size_t at = request->body.find("\"" + name + "\":");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name << " out of order";
    last = at;
  }
}

TEST_F(StartupExchangeTest, StartCountersAcrossAVersionChange) {
  auto container = libraryContainer();
  ASSERT_TRUE(container.insert("StartCount", std::int32_t{41}));
  // This must differ from the package's own version, for that difference is what restarts the
  // per-version count.
  ASSERT_TRUE(container.insert("CurrentVersion", std::string("0.0.9.9")));
  ASSERT_TRUE(container.insert("CurrentVersionStartCount", std::int32_t{17}));
  fixture_.answerStartup(R"({"application": {}})");
  manager().Initialize(1);
  waitForOutcomes(1);

  const Json::Value data = parseJson(fixture_.lastRequestTo(kStartupPath)->body)["data"];
  // The total goes on from 41 to 42, while the 17 starts of the old version are dropped and the
  // new one begins at 1.
  EXPECT_EQ(data["startCount"].asInt(), 42);
  EXPECT_EQ(data["currentversionstartcount"].asInt(), 1);
  EXPECT_EQ(storedString("CurrentVersion"), platform::packageVersion());

  // The same version keeps counting; resumes count as starts.
  suspendFor(1min);
  // Read without waiting: the counters are already written when the resume has been raised. One
  // more start makes 42 into 43 and 1 into 2.
  EXPECT_EQ(storedInt(container, "StartCount"), 43);
  EXPECT_EQ(storedInt(container, "CurrentVersionStartCount"), 2);
}

// Counters at the top of their 32 bits stay there instead of wrapping to a
// negative count that the server would be told.
TEST_F(StartupExchangeTest, StartCountersStopAtTheirLargestValue) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  auto container = libraryContainer();
  ASSERT_TRUE(container.insert("StartCount", kTop));
  // The running version is stored, so the per-version count goes on instead of restarting at 1.
  ASSERT_TRUE(container.insert("CurrentVersion", platform::packageVersion()));
  // One below the top, so Initialize makes the last step that can still count, while StartCount
  // has no room left at all.
  ASSERT_TRUE(container.insert("CurrentVersionStartCount", kTop - 1));
  fixture_.answerStartup(R"({"application": {}})");
  manager().Initialize(1);
  waitForOutcomes(1);

  const Json::Value data = parseJson(fixture_.lastRequestTo(kStartupPath)->body)["data"];
  EXPECT_EQ(data["startCount"].asInt(), kTop);
  EXPECT_EQ(data["currentversionstartcount"].asInt(), kTop);
  // By now both counters are at 2147483647, and this start must leave them there.
  suspendFor(1min);
  EXPECT_EQ(storedInt(container, "StartCount"), kTop);
  EXPECT_EQ(storedInt(container, "CurrentVersionStartCount"), kTop);
}

TEST_F(StartupExchangeTest, AnAnswerIsAppliedAndAnnounced) {
  fixture_.answerStartup(fullAnswer());
  auto& manager = this->manager();
  std::string news;
  // Neither a value in the answer nor a likely default, so a handler that never ran would show.
  std::int32_t newsValue = -1;
  std::atomic<int> received{0};
  manager.add_NewsAvailable([&](PlatformString text, std::int32_t value) {
    news = text.toUtf8();
    newsValue = value;
  });
  // The handlers are added before Initialize, so even a quick answer cannot come before them. The
  // wait below polls only this counter, and the news is read after it, so the test relies on the
  // news being raised before this event.
  manager.add_SettingsReceived([&] { ++received; });
  manager.Initialize(1);
  ASSERT_TRUE(waitUntil([&] { return received.load() == 1; }));

  // The fallback of 30 differs from the 45 sent, so the result shows that the server's value was
  // used.
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);
  EXPECT_EQ(manager.GetStringSetting(u"ads_config", u"{}").toUtf8(), "{\"a\":1}");
  EXPECT_EQ(manager.GetIntSetting(u"kv_value", 0), 1);
  EXPECT_EQ(news, "Winter update is here");  // the first popup, quotes removed
  EXPECT_EQ(newsValue, 4);

  // The order of the providers is kept as one comma-separated text for each kind of ad, under a
  // key of its own.
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "smaato,pubcenter");
  EXPECT_EQ(storedString("ProviderPriority_INT"), "adduplexInt");
  EXPECT_EQ(storedString("ProviderPriority_VID"), "vungleVid,pubcenterVid");
  // Bad GUID, non-web click address and non-objects skipped; one handed over.
  EXPECT_EQ(capture_.count("startup answer applied: 3 settings, 1 promotions"), 1u);

  // The settings are kept for the next run.
  const auto stored = libraryContainer().lookup("Settings");
  // The value is checked for presence and type first, because std::get throws on a variant that
  // holds another type.
  ASSERT_TRUE(stored && std::holds_alternative<platform::CompositeValue>(*stored));
  const auto& composite = std::get<platform::CompositeValue>(*stored);
  EXPECT_EQ(composite.size(), 3u);
  // Settings are stored as the text that was sent. GetIntSetting turns it into a number only when
  // asked.
  EXPECT_EQ(std::get<std::string>(composite.at("nitro_price")), "45");
}

TEST_F(StartupExchangeTest, SettingsOfAnEarlierRunAreServedOffline) {
  platform::CompositeValue earlier{{"nitro_price", std::string("50")}, {"halloween_mode", std::string("1")}};
  // Stored before the manager is made, as an earlier run would have left it.
  ASSERT_TRUE(libraryContainer().insert("Settings", earlier));
  platform::ScopedHostValue offline("network", std::string("offline"));
  auto& manager = this->manager();
  manager.Initialize(1);
  // Nothing is waited for: the stored settings serve as soon as Initialize returns.
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 50);
  EXPECT_EQ(manager.GetStringSetting(u"halloween_mode", u"0").toUtf8(), "1");
  // A key that was not stored falls back to the caller's default.
  EXPECT_EQ(manager.GetIntSetting(u"iap_scheme", 2), 2);
  EXPECT_EQ(fixture_.server().requests().size(), 0u);  // offline: nothing sent
}

TEST_F(StartupExchangeTest, InitializeDoesNotWaitForTheServer) {
  // A server that takes its time (the wait is cut short when the test ends,
  // and what it then says is refused, so nothing outlives the test's clock).
  fixture_.server().route("POST", kStartupPath, veltrax_test::Reply::with(503, "busy").after(20s));
  auto& manager = this->manager();
  manager.Initialize(1);
  // Waiting for an outcome here would defeat the test, which is about Initialize coming back
  // first.
  EXPECT_EQ(outcomes(), 0u);  // back before any answer
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 30);
}

TEST_F(StartupExchangeTest, WithNoServerTheDefaultsServe) {
  fixture_.server().stop();  // nothing listens any more
  auto& manager = this->manager();
  manager.Initialize(1);
  // The default is served while the exchange may still be running, and the last check of this test
  // shows the same after it has failed.
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 30);
  waitForOutcomes(1);
  EXPECT_EQ(capture_.count("startup exchange got no answer"), 1u);
  // A single failed post is logged, so the failure sets off no immediate retry.
  EXPECT_EQ(capture_.count("HTTP post to api/startup_request failed"), 1u);
  EXPECT_EQ(manager.GetStringSetting(u"ch_conf", u"{\"x\":1}").toUtf8(), "{\"x\":1}");
}

TEST_F(StartupExchangeTest, BadAnswersAreRefusedWholeAndThePreviousStateStays) {
  fixture_.answerStartup(fullAnswer());
  auto& manager = this->manager();
  manager.Initialize(1);
  waitForOutcomes(1);
  // The baseline for the cases below: 45 has to stay through all of them.
  ASSERT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);

  // 65537 and 257 characters, one more than 64 KiB and one more than 256.
  const std::string big(64 * 1024 + 1, 'x');
  const std::string longKey(257, 'k');
  // The status defaults to 200, so most cases are refused for their body alone. The last two send
  // a body that would be accepted with 200 and are refused for their status.
  struct Case {
    const char* what;
    std::string body;
    int status = 200;
  };
  // Each body carries one fault. For the numbers, 4294967296 is 2 to the power of 32. For the
  // text, 0xFF and 0xFE never occur in UTF-8, and 0xC3 opens a two-byte character that "(" cannot
  // complete.
  const Case cases[] = {
      {"not JSON", "<html>busy</html>"},
      {"not an object", "[1,2]"},
      {"no application", R"({"settings": [{"nitro_price": "1"}]})"},
      {"application not an object", R"({"application": "x"})"},
      {"repeated settings key", R"({"application": {}, "settings": [{"nitro_price": "1"}, {"nitro_price": "2"}]})"},
      {"setting not a string", R"({"application": {}, "settings": [{"nitro_price": 1}]})"},
      {"providers not a string", R"({"application": {"providers": 3}, "settings": []})"},
      {"settings not an array", R"({"application": {}, "settings": {"a": "1"}})"},
      {"news value not a number", R"({"application": {}, "news": {"new": "4"}})"},
      {"news value beyond 32 bits", R"({"application": {}, "news": {"new": 4294967296}})"},
      {"promotion position not a number", R"({"application": {}, "promotions": [{"position": "2"}]})"},
      {"promotion placement not an integer", R"({"application": {}, "promotions": [{"promo_placement": "one"}]})"},
      {"value too large", R"({"application": {}, "settings": [{"a": ")" + big + R"("}]})"},
      {"key too long", R"({"application": {}, "settings": [{")" + longKey + R"(": "1"}]})"},
      {"empty key", R"({"application": {}, "settings": [{"": "1"}]})"},
      // Stored as names in the settings file, both would come back as U+FFFD.
      {"keys not UTF-8", "{\"application\": {}, \"settings\": [{\"a\xff\": \"1\"}, {\"a\xfe\": \"2\"}]}"},
      {"value not UTF-8", "{\"application\": {}, \"settings\": [{\"a\": \"\xc3(\"}]}"},
      {"trailing text", R"({"application": {}} {"application": {}})"},
      {"nested past the limit", R"({"application": {}, "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}"},
      {"server error", R"({"application": {}})", 500},
      {"not found", R"({"application": {}})", 404},
  };
  // Starts at 1, for the good answer, and goes up by one for each case, so each wait is for the
  // exchange of its own case.
  std::size_t ended = outcomes();
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    fixture_.answerStartup(bad.body, bad.status);
    // The route is replaced before the resume. Two hours are past the limit of an hour, so each
    // case sends a new request.
    suspendFor(2h);
    waitForOutcomes(++ended);
    // Still the one from the start: no bad answer was applied, not even in part.
    EXPECT_EQ(capture_.count("startup answer applied"), 1u);
    EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);
    EXPECT_EQ(storedString("ProviderPriority_BAN"), "smaato,pubcenter");
    const auto stored = libraryContainer().lookup("Settings");
    ASSERT_TRUE(stored && std::holds_alternative<platform::CompositeValue>(*stored));
    // A refused answer must neither add to the three stored settings nor empty them.
    EXPECT_EQ(std::get<platform::CompositeValue>(*stored).size(), 3u);
  }
  // With the cache dropped, the next read has to come from the stored file, which shows that the
  // file itself was left whole.
  platform::dropLocalSettingsCacheForTesting();
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "smaato,pubcenter");
  EXPECT_EQ(capture_.count("moved aside"), 0u) << "the settings file stays readable";
  // The server gone altogether is no different.
  fixture_.server().stop();
  suspendFor(2h);
  waitForOutcomes(++ended);
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);
}

TEST_F(StartupExchangeTest, AnAnswerWithoutSettingsEmptiesThem) {
  fixture_.answerStartup(fullAnswer());
  auto& manager = this->manager();
  manager.Initialize(1);
  waitForOutcomes(1);
  ASSERT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);

  // Unlike the refused answers above, this one is valid. Missing "settings" therefore means that
  // there are none, not that the old ones stay.
  fixture_.answerStartup(R"({"application": {"providers_vid": "pubcenterVid"}})");
  suspendFor(2h);
  // The total of both exchanges, the first answer included.
  waitForOutcomes(2);
  EXPECT_EQ(capture_.count("startup answer applied"), 2u);
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 30);
  EXPECT_EQ(manager.GetStringSetting(u"ads_config", u"default").toUtf8(), "default");
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "");  // no "providers": stored empty
  // The entry itself stays and holds an empty composite, so a later run finds no settings rather
  // than the old ones.
  const auto stored = libraryContainer().lookup("Settings");
  ASSERT_TRUE(stored && std::holds_alternative<platform::CompositeValue>(*stored));
  EXPECT_TRUE(std::get<platform::CompositeValue>(*stored).empty());
}

TEST_F(StartupExchangeTest, IntegerSettingsParseStrictly) {
  // In a raw string \t stays a backslash and a t. The JSON parser makes the tab of it, so the
  // setting's value has real white space around -12.
  fixture_.answerStartup(R"({"application": {}, "settings": [
    {"plain": "45"}, {"spaced": " \t-12 "}, {"plus": "+7"}, {"letters": "4x"}, {"empty": ""},
    {"hex": "0x10"}, {"min": "-2147483648"}, {"over": "2147483648"}, {"fraction": "1.5"}, {"signs": "+-1"}]})");
  auto& manager = this->manager();
  manager.Initialize(1);
  waitForOutcomes(1);
  // Blanks around the number and one sign are accepted; everything else falls back to 30. "over"
  // is one past the largest 32-bit value. The smallest is written as a subtraction because the
  // literal 2147483648 does not fit an int.
  const std::pair<const char16_t*, std::int32_t> expected[] = {
      {u"plain", 45}, {u"spaced", -12}, {u"plus", 7}, {u"letters", 30}, {u"empty", 30},
      {u"hex", 30}, {u"min", -2147483647 - 1}, {u"over", 30}, {u"fraction", 30}, {u"signs", 30},
      {u"missing", 30}};
  for (const auto& [key, value] : expected) EXPECT_EQ(manager.GetIntSetting(key, 30), value) << platform::utf16ToUtf8(key);
  // A refused text is logged with its key.
  EXPECT_EQ(capture_.count("setting letters = \"4x\" is no integer"), 1u);
}

TEST_F(StartupExchangeTest, ResumesSendAgainOnlyAfterAnHour) {
  fixture_.answerStartup(R"({"application": {}})");
  auto& manager = this->manager();
  manager.Initialize(1);
  waitForOutcomes(1);

  suspendFor(30min);  // short: nothing sent
  suspendFor(61min);  // long: the request goes again
  waitForOutcomes(2);
  // One request came from Initialize and one from the long pause. A third would mean that the
  // short pause had sent one too.
  EXPECT_EQ(fixture_.requestsTo(kStartupPath), 2u);
}

TEST_F(StartupExchangeTest, ResumesResetTheRotationsAfterFiveMinutes) {
  fixture_.answerStartup(R"({"application": {}})");
  manager().Initialize(1);
  waitForOutcomes(1);

  suspendFor(4min);
  EXPECT_EQ(capture_.count("rotations reset"), 0u);
  suspendFor(2min);  // six minutes after the answer was applied
  // Neither pause reaches five minutes alone, so the time must be counted across both, and the
  // resume in between does not start it again.
  EXPECT_EQ(capture_.count("rotations reset"), 1u);
}

TEST_F(StartupExchangeTest, ShutdownAbandonsAPostUnderWaySafely) {
  // The 800 ms delay is far longer than the 50 ms that the first shutdown waits, so the answer is
  // still outstanding then.
  fixture_.server().route("POST", kStartupPath,
                          veltrax_test::Reply::with(200, fullAnswer(), "application/json").after(800ms));
  auto& manager = this->manager();
  int received = 0;
  manager.add_SettingsReceived([&] { ++received; });
  manager.Initialize(1);
  // Initialize returns before the post is sent. Without this wait the shutdown might come first
  // and there would be no post to break off.
  ASSERT_TRUE(waitUntil([&] { return fixture_.requestsTo(kStartupPath) == 1; }));

  // The post is still under way when the short wait runs out, so it is
  // broken off. Whether it has wound down by the time shutdown returns is a
  // race with the request's thread (a loaded machine lets it win), so the
  // answer is not asserted: what counts is that nothing of the post lands.
  platform::shutdown(50ms);
  // Waits for the abandoned post to wind down.
  EXPECT_TRUE(platform::shutdown(60s));
  // Had the answer landed, the event would have been raised, the price would be 45 and "Settings"
  // would be stored.
  EXPECT_EQ(received, 0);
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 30);
  EXPECT_FALSE(libraryContainer().hasKey("Settings"));
  // The shutdown belongs to the platform and not to this fixture, so the test has to undo it for
  // those that follow.
  platform::reopenAfterShutdownForTesting();
}

TEST_F(StartupExchangeTest, ReadersSeeTheOldSettingsOrTheNewNeverAMix) {
  // Round 3, for example, gives "round" as "3" and a text of 4096 times the character 3. A torn
  // read would show as a wrong length or as mixed characters. This works for rounds of one digit
  // only.
  const auto answer = [](int round) {
    const std::string text(4096, static_cast<char>('0' + round));
    return R"({"application": {}, "settings": [{"round": ")" + std::to_string(round) + R"("}, {"text": ")" + text +
           R"("}]})";
  };
  fixture_.answerStartup(answer(1));
  auto& manager = this->manager();
  manager.Initialize(1);
  // The first answer must be in place before the reader starts, because the fallbacks 0 and ""
  // count as bad reads.
  waitForOutcomes(1);

  std::atomic<bool> stop{false};
  std::atomic<int> badReads{0};
  std::atomic<long> reads{0};
  std::thread gameThread([&] {
    while (!stop) {
      // The two settings are fetched by separate calls, and a new answer may arrive between them.
      // Each is therefore judged by itself, and the two are not compared.
      const int round = manager.GetIntSetting(u"round", 0);
      const std::string text = manager.GetStringSetting(u"text", u"").toUtf8();
      // The length is tested first, so an empty fallback text is bad although all_of accepts an
      // empty range.
      const bool textWhole = text.size() == 4096 && std::all_of(text.begin(), text.end(), [&](char c) { return c == text[0]; });
      if (round < 1 || round > 6 || !textWhole) ++badReads;
      ++reads;
    }
  });
  for (int round = 2; round <= 6; ++round) {
    fixture_.answerStartup(answer(round));
    suspendFor(2h);
    // The round number is also the number of exchanges ended so far, since round 1 was the one
    // from Initialize.
    waitForOutcomes(static_cast<std::size_t>(round));
  }
  // The reader loops until this is set, so it has to come before the join.
  stop = true;
  gameThread.join();
  // Without a single read the check for bad ones would prove nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(badReads.load(), 0);
  EXPECT_EQ(manager.GetIntSetting(u"round", 0), 6);
}

TEST_F(StartupExchangeTest, AResumeWhileOfflineSendsNothing) {
  fixture_.answerStartup(R"({"application": {}})");
  auto& manager = this->manager();
  manager.Initialize(1);
  waitForOutcomes(1);
  {
    // The scope ends before the next resume, which puts the network back.
    platform::ScopedHostValue offline("network", std::string("offline"));
    // No outcome is waited for, as an exchange that is not sent never ends.
    suspendFor(2h);  // long enough, but there is no network
    EXPECT_FALSE(manager.HasInternetAccess());
  }
  suspendFor(2h);  // back online: this one goes out
  waitForOutcomes(2);
  // One from Initialize and one from the last resume; the offline resume added none.
  EXPECT_EQ(fixture_.requestsTo(kStartupPath), 2u);
  EXPECT_EQ(capture_.count("[AdManager] network off"), 1u);
  EXPECT_EQ(capture_.count("[AdManager] network on"), 1u);
}

TEST_F(StartupExchangeTest, PromotionsWithABadGuidOrClickAddressAreSkipped) {
  // The two that are kept show that braces, upper case and a query are accepted. Each of the
  // others has a single fault in its GUID or its address.
  const std::pair<const char*, const char*> promotions[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", "http://example.com"},          // kept
      {"{7C9E6679-7425-40DE-944B-E07FC1F90AE7}", "HTTPS://example.com/a?b"},  // kept
      {"0f8fad5b-d9cb-469f-a165-70867728950", "http://example.com"},           // short GUID
      {"", "http://example.com"},                                              // no GUID
      {"1f8fad5b-d9cb-469f-a165-70867728950e", "https://"},                    // no host
      {"2f8fad5b-d9cb-469f-a165-70867728950e", "ftp://example.com"},           // not web
      {"3f8fad5b-d9cb-469f-a165-70867728950e", "http://exa mple.com"},         // space
      {"4f8fad5b-d9cb-469f-a165-70867728950e", "/relative/path"},              // not absolute
      {"5f8fad5b-d9cb-469f-a165-70867728950e", ""},                            // none
  };
  std::string list;
  // The comma goes in front of every entry but the first, which keeps the list valid JSON.
  for (const auto& [guid, url] : promotions)
    list += std::string(list.empty() ? "" : ",") + R"({"guid": ")" + guid + R"(", "click_url": ")" + url + R"("})";
  fixture_.answerStartup(R"({"application": {}, "promotions": [)" + list + R"(]})");
  manager().Initialize(1);
  waitForOutcomes(1);
  // Two of nine are handed over. A bad GUID or address costs only its own promotion, whereas a
  // member of the wrong type refuses the whole answer.
  EXPECT_EQ(capture_.count("startup answer applied: 0 settings, 2 promotions"), 1u);
}
