#pragma once
// Steps every running action once per frame.
//
// Targets are not owned, but a target is kept alive while its actions update,
// so an action that removes its own node (CCRemoveSelf, a callback) is safe.
// A destroyed target's actions are dropped. Actions run in the order their
// targets first got one; an action added during a frame first steps in the
// next. Game-thread only.
#include <cstddef>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
 public:
  CCActionManager();
  ~CCActionManager() override;

  // Starts the action on the target; `paused` applies when the target has no
  // running action yet. Adding an action that already runs does nothing.
  void addAction(CCAction* action, CCNode* target, bool paused);

  void removeAllActions();
  // Stops and forgets every action of the target.
  void removeAllActionsFromTarget(CCObject* target);
  void removeAction(CCAction* action);
  void removeActionByTag(int tag, CCObject* target);

  CCAction* getActionByTag(int tag, CCObject* target);
  unsigned int numberOfRunningActionsInTarget(CCObject* target);

  void pauseTarget(CCObject* target);
  void resumeTarget(CCObject* target);
  bool isTargetPaused(CCObject* target) const;

  // One frame.
  void update(float dt);

 private:
  struct Slot {
    CCAction* action = nullptr;  // retained; null once removed
    bool fresh = false;          // added during the current frame
  };
  struct TargetEntry {
    CCNode* target = nullptr;
    bool paused = false;
    bool alive = true;
    std::vector<Slot> slots;
  };
  class DestructionListener : public ObjectDestructionHook {
   public:
    explicit DestructionListener(CCActionManager* owner) : m_owner(owner) {}
    void objectDestroyed(CCObject* object) override;

   private:
    CCActionManager* m_owner;
  };

  void assertGameThread() const;
  TargetEntry* findEntry(CCObject* target) const;
  // Takes the slot's action out (stopping it when asked) and releases it.
  void removeSlot(TargetEntry* entry, std::size_t index, bool stopAction);
  void dropEntry(TargetEntry* entry, bool stopActions);
  // Forgets an entry whose last action went.
  void retireIfEmpty(TargetEntry* entry);
  // Entries and slots are only erased when no loop or stop() call is
  // under way, so pointers held by those stay valid.
  void compactIfIdle();

  std::vector<std::unique_ptr<TargetEntry>> m_entries;
  std::unordered_map<CCObject*, TargetEntry*> m_byTarget;
  int m_updateDepth = 0;  // inside update()
  int m_busy = 0;         // inside a removal that calls stop()
  bool m_needsCompaction = false;
  std::thread::id m_gameThread;
  DestructionListener m_destructionListener;
};

}  // namespace cocos2d
