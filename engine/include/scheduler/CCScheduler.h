#pragma once
// Calls selectors on targets every frame or every so many seconds.
//
// Targets may be any CCObject and are not owned: a destroyed target is
// forgotten before it could be called. Scheduling a selector that is already
// scheduled only updates its interval. A timer fires at most once per frame
// and passes the time elapsed since its previous call. Within a tick targets
// are called in the order they were first scheduled; a selector unscheduled
// before its turn is not called, one scheduled during the tick first runs in
// the next one. Game-thread only (asserted in debug builds).
#include <climits>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

class CCScheduler : public CCObject {
 public:
  CCScheduler();
  ~CCScheduler() override;

  // One frame: advances every timer by dt seconds.
  void update(float dt);

  // `interval` 0 calls every frame. `paused` applies when the target has no
  // scheduled selector yet; otherwise the target keeps its paused state.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
  // Calls `repeat` + 1 times (kCCRepeatForever: forever), the first time after
  // `delay` seconds.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                        unsigned int repeat, float delay, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
  void unscheduleAllSelectorsForTarget(CCObject* target);
  void unscheduleAll();

  void pauseTarget(CCObject* target);
  void resumeTarget(CCObject* target);
  bool isTargetPaused(CCObject* target) const;

  bool isScheduled(SEL_SCHEDULE selector, CCObject* target) const;
  // Number of live selectors of the target (0 when none).
  unsigned int scheduledSelectorCount(CCObject* target) const;
  // Timers the target's entry holds, unscheduled ones not yet dropped
  // included (they go when the tick that unscheduled them ends).
  unsigned int heldTimerCount(CCObject* target) const;

 private:
  struct Timer {
    SEL_SCHEDULE selector = nullptr;
    double interval = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    unsigned int repeat = kCCRepeatForever;
    unsigned int timesExecuted = 0;
    bool waitingForDelay = false;
    bool alive = true;
    bool fresh = false;  // scheduled during the current tick
  };
  struct TargetEntry {
    CCObject* target = nullptr;
    bool paused = false;
    bool alive = true;
    std::vector<Timer> timers;
  };
  class DestructionListener : public ObjectDestructionHook {
   public:
    explicit DestructionListener(CCScheduler* owner) : m_owner(owner) {}
    void objectDestroyed(CCObject* object) override;

   private:
    CCScheduler* m_owner;
  };

  void assertGameThread() const;
  TargetEntry* findEntry(CCObject* target) const;
  Timer* findTimer(TargetEntry* entry, SEL_SCHEDULE selector);
  // Returns the value to pass when the timer fires this frame, or < 0.
  static double advance(Timer& timer, double dt);
  // After a tick: timers scheduled during it join the next one, and timers
  // unscheduled during it go.
  void settleTimers();
  void removeDeadEntries();

  std::vector<std::unique_ptr<TargetEntry>> m_entries;  // scheduling order
  std::unordered_map<CCObject*, TargetEntry*> m_byTarget;
  int m_tickDepth = 0;
  bool m_hasDeadEntries = false;
  // A tick scheduled or unscheduled a single timer: settleTimers() has work.
  // Most ticks do neither, and then skip the walk over every entry.
  bool m_timersToSettle = false;
  std::thread::id m_gameThread;
  DestructionListener m_destructionListener;
};

}  // namespace cocos2d
