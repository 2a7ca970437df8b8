/*
 * Keeps a millisecond time that is set from a server's text answer and then advanced by scheduler
 * ticks. setServerTime() stores the time, marks it valid and schedules tick() before it notifies,
 * so a delegate already reads the new state. After invalidate() the stored time stands still, so
 * readers must check valid first.
 */
#include "foundation/QZClock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/DebugOutput.h"

using namespace cocos2d;

QZClock* QZClock::sharedClock() {
  static QZClock* clock = new QZClock();
  return clock;
}

QZClock::~QZClock() {
  if (CCDirector* director = CCDirector::existingDirector())
    if (CCScheduler* scheduler = director->getScheduler()) scheduler->unscheduleAllSelectorsForTarget(this);
  delegates.clear();
}

// "  -12abc" gives -12, while "abc" or a lone "+" returns false and leaves milliseconds unchanged.
bool QZClock::parseServerTime(const char* text, std::int64_t& milliseconds) {
  if (!text) return false;
  const char* digits = text;
  while (std::isspace(static_cast<unsigned char>(*digits))) ++digits;
  if (*digits == '+' || *digits == '-') ++digits;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  milliseconds = std::strtoll(text, nullptr, 10);  // atoll's reading, clamped instead of undefined
  return true;
}

void QZClock::setServerTime(const char* text) {
  std::int64_t milliseconds = 0;
  if (!parseServerTime(text, milliseconds)) {
    // Time 0 would put the daily chest and challenge in 1970.
    platform::logWarning("server clock: the server time answer holds no number");
    invalidate();
    return;
  }
  serverTimeMs = milliseconds;
  valid = true;
  // Scheduling again only updates the interval: never a second tick.
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(QZClock::tick), this, 1.0f,
                                                                 kCCRepeatForever, 0.0f, false);
  const std::vector<QZClockDelegate*> told = delegates;  // a delegate may add another
  for (QZClockDelegate* delegate : told) delegate->onServerTime();
}

void QZClock::invalidate() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
  valid = false;
}

void QZClock::addDelegate(QZClockDelegate* delegate) {
  if (!delegate || std::find(delegates.begin(), delegates.end(), delegate) != delegates.end()) return;
  delegates.push_back(delegate);
}

// Adds the time that really passed, not a flat second: a tick arriving after 1.0167 s adds 1017
// ms, so late ticks don't make the clock fall behind.
void QZClock::tick(float dt) { serverTimeMs += std::lroundf(dt * 1000.0f); }
