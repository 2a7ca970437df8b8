// The server clock (time and validity, tick rounding, a second set, invalidate
// and restart, delegates once per set, answers without digits) and the
// server-time request against a loopback server, good and bad answers alike.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "cocos2d.h"
#include "foundation/QZClock.h"
#include "loopback_server.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "winrt/ServerTime.h"

namespace {

using namespace cocos2d;
using veltrax_test::LoopbackServer;
using veltrax_test::Reply;

// Checks a clock that holds server time in milliseconds, first by handing it texts directly, then
// through an HTTP request. A good text makes the clock valid and schedules its tick, so it then
// advances when a test draws a frame or calls tick itself. The request tests share one clock and
// see the answer applied while frames drain the game-thread queue. Both fixtures attach that queue
// to the test's thread first and purge the director at the end.
struct CountingDelegate : QZClock::QZClockDelegate {
  void onServerTime() override { ++calls; }
  int calls = 0;
};

class ServerClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::gameThreadQueue().attachToCurrentThread(); }
  void TearDown() override {
    clock->release();
    CCDirector::purgeSharedDirector();
  }
  // One engine frame: the scheduler's timers and the game-thread queue.
  static void frame(double dt) { CCDirector::sharedDirector()->drawFrame(dt); }
  // Asks the scheduler itself instead of the valid flag, so the tests can tell a clock that is
  // marked invalid from one whose timer has really stopped.
  bool ticking() const {
    return CCDirector::sharedDirector()->getScheduler()->isScheduled(schedule_selector(QZClock::tick), clock);
  }

  QZClock* clock = new QZClock();
};

TEST_F(ServerClockTest, ADecimalAnswerMakesTheClockValid) {
  EXPECT_FALSE(clock->valid);
  EXPECT_EQ(clock->serverTimeMs, 0);
  clock->setServerTime("1767225600123");
  EXPECT_TRUE(clock->valid);
  EXPECT_EQ(clock->serverTimeMs, 1767225600123);
  EXPECT_EQ(clock->serverTimeMs / 1000, 1767225600);  // readers' whole seconds
  EXPECT_TRUE(ticking());
}

TEST_F(ServerClockTest, TextsAreReadWithTheCLibraryRules) {
  struct Case {
    const char* text;
    bool valid;
    std::int64_t ms;
  };
  // Leading blanks and one sign are skipped and reading stops at the first other character, so
  // 123abc gives 123. The long number is one above the largest 64-bit value and is held at that
  // maximum instead of wrapping. In "- 5" a blank follows the sign, so no digit is found and the
  // text is refused.
  const Case cases[] = {
      {"  \t42", true, 42},          {"+7", true, 7},
      {"-15", true, -15},            {"123abc", true, 123},
      {"9223372036854775808", true, INT64_MAX},
      {"", false, 0},                {"   ", false, 0},
      {"abc", false, 0},             {"-", false, 0},
      {"- 5", false, 0},             {"<html>500</html>", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int64_t ms = 0;
    EXPECT_EQ(QZClock::parseServerTime(c.text, ms), c.valid);
    if (c.valid) {
      EXPECT_EQ(ms, c.ms);
    }
  }
  std::int64_t untouched = 5;
  EXPECT_FALSE(QZClock::parseServerTime(nullptr, untouched));
  EXPECT_EQ(untouched, 5);
}

TEST_F(ServerClockTest, TextWithoutDigitsLeavesTheClockInvalidAndSilent) {
  CountingDelegate delegate;
  clock->addDelegate(&delegate);
  clock->setServerTime("1000");
  // A bad text after a good one stops the timer and clears valid, but the last time, 1000, stays
  // readable and the delegate's count stays at one.
  clock->setServerTime("service unavailable");
  EXPECT_FALSE(clock->valid);
  EXPECT_FALSE(ticking());
  EXPECT_EQ(clock->serverTimeMs, 1000);
  EXPECT_EQ(delegate.calls, 1);
}

TEST_F(ServerClockTest, TicksAddTheRoundedElapsedTime) {
  clock->setServerTime("5000");
  for (int i = 0; i < 10; ++i) frame(1.0);
  EXPECT_EQ(clock->serverTimeMs, 15000);
  // Calling tick directly skips the scheduler and tests the rounding alone: 999.6 ms counts as
  // 1000, and the 0.4 ms below counts as nothing.
  clock->tick(0.9996f);
  EXPECT_EQ(clock->serverTimeMs, 16000);
  clock->tick(0.0004f);
  EXPECT_EQ(clock->serverTimeMs, 16000);
  clock->tick(0.0005f);  // half a millisecond rounds away from zero
  EXPECT_EQ(clock->serverTimeMs, 16001);
}

TEST_F(ServerClockTest, ASecondSetReplacesTheTimeAndTellsEveryDelegateAgain) {
  CountingDelegate first, second;
  clock->addDelegate(&first);
  clock->addDelegate(&second);
  clock->addDelegate(&first);  // once only
  clock->setServerTime("1000");
  frame(1.0);
  clock->setServerTime("50000");
  EXPECT_EQ(clock->serverTimeMs, 50000);
  EXPECT_EQ(first.calls, 2);
  EXPECT_EQ(second.calls, 2);
  // A second timer left over from the first set would bring this to 52000.
  frame(1.0);  // still one tick a second
  EXPECT_EQ(clock->serverTimeMs, 51000);
}

TEST_F(ServerClockTest, InvalidateStopsTheTickAndASetRestartsIt) {
  clock->setServerTime("1000");
  clock->invalidate();
  EXPECT_FALSE(clock->valid);
  EXPECT_FALSE(ticking());
  frame(1.0);
  frame(1.0);
  EXPECT_EQ(clock->serverTimeMs, 1000);
  clock->setServerTime("2000");
  EXPECT_TRUE(clock->valid);
  frame(1.0);
  EXPECT_EQ(clock->serverTimeMs, 3000);
}

// The request, against a loopback server, with the shared clock.
class ServerTimeRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gameThreadQueue().attachToCurrentThread();
    ASSERT_TRUE(server.running());
    url = std::make_unique<platform::ScopedHostValue>("server_time_url", server.url("/api/servertime"));
    // The shared clock outlives each test, so the state left by the one before is wiped here.
    shared()->invalidate();
    shared()->serverTimeMs = 0;
  }
  void TearDown() override {
    shared()->invalidate();
    CCDirector::purgeSharedDirector();
  }
  static QZClock* shared() { return QZClock::sharedClock(); }
  // Runs frames (which drain the game-thread queue) until the request is done.
  static bool runUntilDone(const platform::Async<void>& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      // Zero elapsed time keeps the tick from adding to a time just set, which the success test
      // compares to the millisecond.
      CCDirector::sharedDirector()->drawFrame(0.0);
      platform::gameThreadQueue().waitForWork(std::chrono::milliseconds(5));
    }
    // The request must end without an error even when the answer is bad; callers learn of a bad
    // answer from the clock being left invalid.
    return request.isDone() && request.result().ok();
  }

  LoopbackServer server;
  std::unique_ptr<platform::ScopedHostValue> url;
};

TEST_F(ServerTimeRequestTest, ASuccessfulAnswerSetsTheClockOnTheGameThread) {
  server.route("GET", "/api/servertime", Reply::with(200, "1767225600123"));
  CountingDelegate delegate;
  shared()->addDelegate(&delegate);
  platform::Async<void> request = requestServerTime();
  EXPECT_FALSE(shared()->valid);  // nothing happens off the game thread
  ASSERT_TRUE(runUntilDone(request));
  EXPECT_TRUE(shared()->valid);
  EXPECT_EQ(shared()->serverTimeMs, 1767225600123);
  EXPECT_EQ(delegate.calls, 1);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  shared()->delegates.clear();  // the delegate dies with this test
}

TEST_F(ServerTimeRequestTest, BadAnswersLeaveTheClockInvalid) {
  struct Case {
    const char* name;
    Reply reply;
  };
  // The request is stricter than the parser, which takes 123abc and skips leading blanks: digits
  // followed by letters and the 73-character body are refused here. A seconds value read as
  // milliseconds would fall in January 1970. 4102444800000 is the first instant of 2100 in UTC, so
  // that limit itself is already out. The 503 carries a good body, so its status must reject it.
  const Case cases[] = {
      {"server error", Reply::with(503, "1767225600123")},
      {"not found", Reply::with(404, "")},
      {"redirect", Reply::with(302, "").header("Location", "/elsewhere")},
      {"no digits", Reply::with(200, "<html>busy</html>")},
      {"empty body", Reply::with(200, "")},
      {"body cut off", Reply::with(200, "1767225600123").dropped()},
      {"in seconds", Reply::with(200, "1767225600")},
      {"leading digits only", Reply::with(200, "1767225600123abc")},
      {"too long", Reply::with(200, std::string(60, ' ') + "1767225600123")},
      {"after 2100", Reply::with(200, "4102444800000")},
      {"captive portal", Reply::with(200, "<html><body>Please log in</body></html>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared()->setServerTime("42");  // a clock that was running
    server.route("GET", "/api/servertime", c.reply);
    ASSERT_TRUE(runUntilDone(requestServerTime()));
    EXPECT_FALSE(shared()->valid);
    EXPECT_FALSE(CCDirector::sharedDirector()->getScheduler()->isScheduled(schedule_selector(QZClock::tick), shared()));
  }
}

TEST_F(ServerTimeRequestTest, AnUnreachableOrSlowServerLeavesTheClockInvalid) {
  shared()->setServerTime("42");
  {
    // This value overrides the fixture's address until the block ends, after which requests reach
    // the loopback server again.
    platform::ScopedHostValue nowhere("server_time_url", std::string("http://127.0.0.1:1/api/servertime"));
    ASSERT_TRUE(runUntilDone(requestServerTime()));
  }
  EXPECT_FALSE(shared()->valid);

  shared()->setServerTime("42");
  platform::ScopedHostValue quickTimeout("http_read_timeout_ms", std::int64_t{200});
  // The reply comes 5 seconds late against a 200 ms read timeout, so the request gives up long
  // before runUntilDone's own limit.
  server.route("GET", "/api/servertime", Reply::with(200, "1767225600123").after(std::chrono::seconds(5)));
  ASSERT_TRUE(runUntilDone(requestServerTime()));
  EXPECT_FALSE(shared()->valid);
}

}  // namespace
