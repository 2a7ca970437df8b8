/*
 * Calls member functions on target objects at intervals, driven by update() once per tick. Each
 * target has one entry holding its timers; m_entries owns the entries and fixes the calling order,
 * while m_byTarget finds them by address. Callbacks may schedule, unschedule or destroy targets
 * during a tick, so removal then only marks things dead and new timers are marked fresh. The
 * outermost update() does the cleanup once no loop is using the lists. A destruction listener
 * drops the timers of targets that die.
 */
#include "scheduler/CCScheduler.h"

#include <algorithm>
#include <cassert>

#include "scheduler/CCDestructionWatch.h"

namespace cocos2d {

// The constructing thread becomes the game thread that assertGameThread checks against.
CCScheduler::CCScheduler()
    : m_gameThread(std::this_thread::get_id()), m_destructionListener(this) {
  CCDestructionWatch::addListener(&m_destructionListener);
}

CCScheduler::~CCScheduler() { CCDestructionWatch::removeListener(&m_destructionListener); }

void CCScheduler::DestructionListener::objectDestroyed(CCObject* object) {
  // The object is used only as a lookup key, as it is already being destroyed. If it dies inside
  // its own callback, its entry stays allocated but dead, and update() leaves it at the next
  // check.
  if (m_owner->m_byTarget.count(object)) m_owner->unscheduleAllSelectorsForTarget(object);
}

void CCScheduler::assertGameThread() const {
  assert(std::this_thread::get_id() == m_gameThread &&
         "the scheduler belongs to the game thread; hand work over with runOnGameThread");
}

CCScheduler::TargetEntry* CCScheduler::findEntry(CCObject* target) const {
  const auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? nullptr : it->second;
}

CCScheduler::Timer* CCScheduler::findTimer(TargetEntry* entry, SEL_SCHEDULE selector) {
  if (!entry) return nullptr;
  for (Timer& timer : entry->timers) {
    // Dead timers are passed over, so a selector unscheduled during a tick can be scheduled again
    // as a new timer before the old one is swept.
    if (timer.alive && timer.selector == selector) return &timer;
  }
  return nullptr;
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   bool paused) {
  scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
  assertGameThread();
  if (!selector || !target) return;
  TargetEntry* entry = findEntry(target);
  if (!entry) {
    auto created = std::make_unique<TargetEntry>();
    created->target = target;
    created->paused = paused;
    entry = created.get();
    m_entries.push_back(std::move(created));
    m_byTarget.emplace(target, entry);
  }
  const double newInterval = interval > 0.0f ? interval : 0.0;
  // Scheduling a live selector again changes only its interval. Elapsed time, repeat count and
  // delay stay as they were, and `paused` counts only when the target's entry is first created.
  if (Timer* existing = findTimer(entry, selector)) {
    existing->interval = newInterval;
    return;
  }
  Timer timer;
  timer.selector = selector;
  timer.interval = newInterval;
  timer.repeat = repeat;
  timer.delay = delay > 0.0f ? delay : 0.0;
  timer.waitingForDelay = delay > 0.0f;
  // Inside a tick the timer must wait for the next one; settleTimers clears the mark when the
  // outermost tick ends.
  timer.fresh = m_tickDepth > 0;
  m_timersToSettle = m_timersToSettle || timer.fresh;
  entry->timers.push_back(timer);
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
  assertGameThread();
  TargetEntry* entry = findEntry(target);
  Timer* timer = findTimer(entry, selector);
  if (!timer) return;
  timer->alive = false;
  const bool anyAlive = std::any_of(entry->timers.begin(), entry->timers.end(),
                                    [](const Timer& t) { return t.alive; });
  if (!anyAlive) {
    unscheduleAllSelectorsForTarget(target);
  } else if (m_tickDepth == 0) {
    // Erasing shifts the timers, so it happens at once only when no update() is walking them by
    // index.
    std::erase_if(entry->timers, [](const Timer& t) { return !t.alive; });
  } else {
    m_timersToSettle = true;
  }
}

void CCScheduler::unscheduleAllSelectorsForTarget(CCObject* target) {
  TargetEntry* entry = findEntry(target);
  if (!entry) return;
  for (Timer& timer : entry->timers) timer.alive = false;
  // The entry leaves the map immediately, so scheduling the target again builds a new entry, but
  // the object itself lives until removeDeadEntries because a running update() may still point to
  // it.
  entry->alive = false;
  m_byTarget.erase(target);
  m_hasDeadEntries = true;
  if (m_tickDepth == 0) removeDeadEntries();
}

void CCScheduler::unscheduleAll() {
  assertGameThread();
  while (!m_byTarget.empty()) unscheduleAllSelectorsForTarget(m_byTarget.begin()->first);
}

void CCScheduler::pauseTarget(CCObject* target) {
  assertGameThread();
  if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target) {
  assertGameThread();
  if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* target) const {
  const TargetEntry* entry = findEntry(target);
  return entry && entry->paused;
}

bool CCScheduler::isScheduled(SEL_SCHEDULE selector, CCObject* target) const {
  const TargetEntry* entry = findEntry(target);
  if (!entry) return false;
  return std::any_of(entry->timers.begin(), entry->timers.end(),
                     [&](const Timer& t) { return t.alive && t.selector == selector; });
}

unsigned int CCScheduler::scheduledSelectorCount(CCObject* target) const {
  const TargetEntry* entry = findEntry(target);
  if (!entry) return 0;
  return static_cast<unsigned int>(std::count_if(entry->timers.begin(), entry->timers.end(),
                                                 [](const Timer& t) { return t.alive; }));
}

unsigned int CCScheduler::heldTimerCount(CCObject* target) const {
  const TargetEntry* entry = findEntry(target);
  // Counts dead timers awaiting cleanup too, so during a tick it can exceed
  // scheduledSelectorCount.
  return entry ? static_cast<unsigned int>(entry->timers.size()) : 0;
}

// Returns the time since the last call when the timer is due, or -1 when it is not. With interval
// 0.5 and ticks of 0.3, the second tick returns 0.6 and restarts from 0: the extra 0.1 is not
// carried over. An interval of 0 is due on every tick. A delay replaces the interval for the first
// call only.
double CCScheduler::advance(Timer& timer, double dt) {
  timer.elapsed += dt;
  const double due = timer.waitingForDelay ? timer.delay : timer.interval;
  if (timer.elapsed < due) return -1.0;
  const double passed = timer.elapsed;
  timer.elapsed = 0.0;
  timer.waitingForDelay = false;
  return passed;
}

void CCScheduler::update(float dt) {
  assertGameThread();
  ++m_tickDepth;
  // Entries appended during the tick are beyond this count, and timers added
  // to existing entries are marked fresh: both wait for the next tick.
  const size_t entryCount = m_entries.size();
  for (size_t e = 0; e < entryCount; ++e) {
    TargetEntry* entry = m_entries[e].get();
    for (size_t i = 0; i < entry->timers.size(); ++i) {
      // Checked before every timer, since the previous callback may have paused or removed this
      // target.
      if (!entry->alive || entry->paused) break;
      Timer& timer = entry->timers[i];
      if (!timer.alive || timer.fresh) continue;
      const double passed = advance(timer, dt);
      if (passed < 0.0) continue;
      const SEL_SCHEDULE selector = timer.selector;
      // `repeat` counts the calls after the first: 0 gives one call and 2 gives three.
      if (timer.repeat != kCCRepeatForever && timer.timesExecuted++ >= timer.repeat) {
        // Its last call: unschedule first so the callback may schedule it anew.
        unscheduleSelector(selector, entry->target);
      }
      CCObject* target = entry->target;
      (target->*selector)(static_cast<float>(passed));
    }
  }
  // Callbacks may run update() themselves, so only the outermost call may compact the lists.
  if (--m_tickDepth == 0) {
    if (m_timersToSettle) settleTimers();
    if (m_hasDeadEntries) removeDeadEntries();
  }
}

void CCScheduler::settleTimers() {
  for (auto& entry : m_entries) {
    for (Timer& timer : entry->timers) timer.fresh = false;
    std::erase_if(entry->timers, [](const Timer& t) { return !t.alive; });
  }
  m_timersToSettle = false;
}

void CCScheduler::removeDeadEntries() {
  std::erase_if(m_entries, [](const std::unique_ptr<TargetEntry>& e) { return !e->alive; });
  m_hasDeadEntries = false;
}

}  // namespace cocos2d
