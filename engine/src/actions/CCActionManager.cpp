/*
 * Steps the running actions of each target and holds a reference to them meanwhile. A target has
 * one live entry with a list of slots, owned by m_entries and found through m_byTarget. Actions
 * may add or remove others while being stepped or stopped, so removal first empties a slot or
 * marks an entry dead. m_updateDepth and m_busy hold back the actual erasing until no loop or
 * stop() call still relies on the storage.
 */
#include "actions/CCActionManager.h"

#include <algorithm>
#include <cassert>

#include "actions/CCAction.h"
#include "base/ccMacros.h"
#include "nodes/CCNode.h"
#include "scheduler/CCDestructionWatch.h"

namespace cocos2d {

// The constructing thread becomes the game thread that later calls are checked against.
CCActionManager::CCActionManager()
    : m_gameThread(std::this_thread::get_id()), m_destructionListener(this) {
  CCDestructionWatch::addListener(&m_destructionListener);
}

// The listener goes first, so objects destroyed by the releases below do not call back into this
// manager. Actions are released here without stop().
CCActionManager::~CCActionManager() {
  CCDestructionWatch::removeListener(&m_destructionListener);
  for (auto& entry : m_entries) {
    for (Slot& slot : entry->slots) CC_SAFE_RELEASE(slot.action);
  }
}

void CCActionManager::DestructionListener::objectDestroyed(CCObject* object) {
  // The target is half gone: forget its actions without calling stop(),
  // which could touch it.
  if (TargetEntry* entry = m_owner->findEntry(object)) m_owner->dropEntry(entry, false);
}

void CCActionManager::assertGameThread() const {
  assert(std::this_thread::get_id() == m_gameThread &&
         "actions belong to the game thread; hand work over with runOnGameThread");
}

CCActionManager::TargetEntry* CCActionManager::findEntry(CCObject* target) const {
  const auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? nullptr : it->second;
}

// The paused argument counts only when the target has no entry yet; otherwise the entry keeps its
// state. Adding an action that already runs on this target does nothing.
void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
  assertGameThread();
  if (!action || !target) return;
  TargetEntry* entry = findEntry(target);
  if (!entry) {
    auto created = std::make_unique<TargetEntry>();
    created->target = target;
    created->paused = paused;
    entry = created.get();
    m_entries.push_back(std::move(created));
    m_byTarget.emplace(target, entry);
  }
  for (const Slot& slot : entry->slots) {
    if (slot.action == action) return;
  }
  action->retain();
  // An action added during an update is marked fresh and skipped until the outermost update ends,
  // so it is not charged for a frame that began before it. The slot is filled before the start, so
  // calls made from startWithTarget already find the action.
  entry->slots.push_back(Slot{action, m_updateDepth > 0});
  action->startWithTarget(target);
}

void CCActionManager::removeSlot(TargetEntry* entry, std::size_t index, bool stopAction) {
  CCAction* action = entry->slots[index].action;
  if (!action) return;
  // Emptied before stop(), so a call back into the manager cannot find and remove the same action
  // twice.
  entry->slots[index].action = nullptr;
  // Keeps nested calls from freeing the entry, which is used again after stop() and release().
  ++m_busy;
  if (stopAction) {
    action->stop();
  } else {
    action->setTarget(nullptr);
    action->setOriginalTarget(nullptr);
  }
  action->release();
  --m_busy;
  retireIfEmpty(entry);
  if (m_updateDepth == 0 && m_busy == 0 && entry->alive) {
    std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
  }
  compactIfIdle();
}

// During an update an empty entry stays, because the update loop is still walking it; update()
// retires it at the end.
void CCActionManager::retireIfEmpty(TargetEntry* entry) {
  if (!entry->alive || m_updateDepth > 0) return;
  for (const Slot& slot : entry->slots) {
    if (slot.action) return;
  }
  entry->alive = false;
  m_byTarget.erase(entry->target);
  m_needsCompaction = true;
}

void CCActionManager::dropEntry(TargetEntry* entry, bool stopActions) {
  if (!entry->alive) return;
  // Unlinked before any stop() runs, so an action added to the same target from a callback gets a
  // new entry instead of joining this one.
  entry->alive = false;
  m_byTarget.erase(entry->target);
  m_needsCompaction = true;
  // Take the actions out first: stop() may call back into the manager.
  std::vector<Slot> slots;
  slots.swap(entry->slots);
  ++m_busy;
  for (Slot& slot : slots) {
    if (!slot.action) continue;
    if (stopActions) {
      slot.action->stop();
    } else {
      slot.action->setTarget(nullptr);
      slot.action->setOriginalTarget(nullptr);
    }
    slot.action->release();
  }
  --m_busy;
  compactIfIdle();
}

// Takes the first entry afresh each round, since stop() may add or drop entries and invalidate an
// iterator.
void CCActionManager::removeAllActions() {
  assertGameThread();
  while (!m_byTarget.empty()) dropEntry(m_byTarget.begin()->second, true);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
  assertGameThread();
  if (TargetEntry* entry = findEntry(target)) dropEntry(entry, true);
}

void CCActionManager::removeAction(CCAction* action) {
  assertGameThread();
  if (!action) return;
  TargetEntry* entry = findEntry(action->getOriginalTarget());
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    if (entry->slots[i].action == action) {
      removeSlot(entry, i, true);
      // The loop must end here: removeSlot may have erased slots or freed the entry.
      return;
    }
  }
}

void CCActionManager::removeActionByTag(int tag, CCObject* target) {
  assertGameThread();
  TargetEntry* entry = findEntry(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    CCAction* action = entry->slots[i].action;
    if (action && action->getTag() == tag) {
      removeSlot(entry, i, true);
      return;
    }
  }
}

// Returns the first match without retaining it for the caller.
CCAction* CCActionManager::getActionByTag(int tag, CCObject* target) {
  assertGameThread();
  TargetEntry* entry = findEntry(target);
  if (!entry) return nullptr;
  for (const Slot& slot : entry->slots) {
    if (slot.action && slot.action->getTag() == tag) return slot.action;
  }
  return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target) {
  TargetEntry* entry = findEntry(target);
  if (!entry) return 0;
  return static_cast<unsigned int>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                                 [](const Slot& s) { return s.action; }));
}

// The flag lives in the entry, so pausing a target without actions leaves no trace.
void CCActionManager::pauseTarget(CCObject* target) {
  assertGameThread();
  if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void CCActionManager::resumeTarget(CCObject* target) {
  assertGameThread();
  if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool CCActionManager::isTargetPaused(CCObject* target) const {
  const TargetEntry* entry = findEntry(target);
  return entry && entry->paused;
}

void CCActionManager::update(float dt) {
  assertGameThread();
  ++m_updateDepth;
  // Entries added during this pass wait for the next one. Nothing is erased from m_entries while
  // m_updateDepth is above zero, so these indexes stay valid even if the vector grows.
  const std::size_t entryCount = m_entries.size();
  for (std::size_t e = 0; e < entryCount; ++e) {
    TargetEntry* entry = m_entries[e].get();
    if (!entry->alive || entry->paused) continue;
    CCNode* target = entry->target;
    // A step may remove the node from its parent, so this reference keeps it alive until its slots
    // are done.
    target->retain();
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
      if (!entry->alive || entry->paused) break;
      // Copied because step() may add a slot and move the vector's storage.
      const Slot slot = entry->slots[i];
      if (!slot.action || slot.fresh) continue;
      CCAction* action = slot.action;
      action->retain();
      action->step(dt);
      // alive is tested before indexing, because dropping the entry during the step leaves its
      // slot list empty.
      if (entry->alive && entry->slots[i].action == action && action->isDone()) {
        removeSlot(entry, i, true);
      }
      action->release();
    }
    // May be the last reference: the node then goes, and its entry with it.
    target->release();
  }
  // A nested update leaves the tidying to the outermost one.
  if (--m_updateDepth > 0) return;
  for (auto& entry : m_entries) {
    for (Slot& slot : entry->slots) slot.fresh = false;
    if (m_busy == 0) std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
    retireIfEmpty(entry.get());
  }
  compactIfIdle();
}

void CCActionManager::compactIfIdle() {
  if (m_updateDepth > 0 || m_busy > 0 || !m_needsCompaction) return;
  m_needsCompaction = false;
  std::erase_if(m_entries, [](const std::unique_ptr<TargetEntry>& e) { return !e->alive; });
}

}  // namespace cocos2d
