#pragma once
// Daily-challenge test support: a private store, a manual wall clock at a
// chosen UTC time, a time zone, the server clock and the remote settings
// under the test's control, and a delegate that counts its calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "foundation/AppDelegate.h"
#include "foundation/QZClock.h"
#include "foundation/SaveData.h"
#include "foundation/test_resources.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/ChallengeScramble.h"
#include "platform/Clock.h"
#include "support/CCUserDefault.h"

namespace challenge_test {

// Milliseconds since 1970 of a UTC time.
inline std::int64_t utcMs(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<std::int64_t>(timegm(&t)) * 1000;
}

inline void setTimeZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

class RecordingDelegate : public ChallengeEngine::Delegate {
 public:
  void onChallengeChanged() override { ++calls; }
  int calls = 0;
};

class ChallengeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    setTimeZone("UTC0");
    wipeStore();
    app.remoteInt = [this](const std::string& key, int fallback) {
      auto it = ints.find(key);
      return it == ints.end() ? fallback : it->second;
    };
    app.remoteString = [this](const std::string& key, const std::string& fallback) {
      auto it = strings.find(key);
      return it == strings.end() ? fallback : it->second;
    };
    serverClock(false);
  }
  void TearDown() override {
    engine.reset();
    serverClock(false);
  }

  static void wipeStore() {
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    SaveData::load();
  }

  // What a new program start sees: the saved values as the last flush left them.
  void restart() {
    engine.reset();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    SaveData::load();
    start();
  }

  ChallengeEngine* start() {
    engine.reset(new ChallengeEngine());
    return engine.get();
  }

  // The remote configuration as a publisher writes it.
  void configure(const std::string& json) {
    ints["ch_enable"] = 1;
    strings["ch_conf"] = encodeChallengeConfig(json);
  }

  static void serverClock(bool valid, std::int64_t ms = 0) {
    QZClock* clock = QZClock::sharedClock();
    clock->valid = valid;
    clock->serverTimeMs = ms;
  }

  struct EngineDeleter {
    void operator()(ChallengeEngine* e) const { delete e; }
  };

  AppDelegate app;
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  platform::ScopedManualClock clock{utcMs(2026, 4, 10)};
  std::unique_ptr<ChallengeEngine, EngineDeleter> engine;
};

}  // namespace challenge_test
