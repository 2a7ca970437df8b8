// The back key: every registered delegate in registration order, over a
// snapshot; delegates switched off or removed before their turn are skipped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cocos2d.h"
#include "recording_delegates.h"

using namespace cocos2d;
using input_test::Log;

namespace {

// Logs its name before running onBack, so the log shows the order of calls even when the callback
// changes the dispatcher or deletes another listener. An empty onBack means the listener only
// logs.
class BackListener : public CCKeypadDelegate {
 public:
  BackListener(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
  std::function<void()> onBack;
  void keyBackClicked() override {
    m_log->push_back(m_name);
    if (onBack) onBack();
  }

 private:
  std::string m_name;
  Log* m_log;
};

TEST(KeypadDispatcher, BackReachesEveryDelegateInRegistrationOrder) {
  Log log;
  CCKeypadDispatcher* keypad = new CCKeypadDispatcher();
  // Registered below as b, a, c, so an order by name or by address on the stack would not pass by
  // chance.
  BackListener a("a", &log), b("b", &log), c("c", &log);
  keypad->addDelegate(&b);
  keypad->addDelegate(&a);
  keypad->addDelegate(&c);
  keypad->addDelegate(&b);  // already there: keeps its place
  EXPECT_TRUE(keypad->dispatchKeypadMSG(kTypeBackClicked));
  EXPECT_EQ(log, (Log{"b", "a", "c"}));
  keypad->release();
}

TEST(KeypadDispatcher, PopupSwitchingOffTheLayerBeneathSkipsIt) {
  Log log;
  CCKeypadDispatcher* keypad = new CCKeypadDispatcher();
  BackListener popup("popup", &log), screen("screen", &log), late("late", &log);
  keypad->addDelegate(&popup);
  keypad->addDelegate(&screen);
  // Changes the dispatcher's list while it is being walked, and removes the very delegate whose
  // call is running.
  popup.onBack = [&] {
    keypad->removeDelegate(&popup);
    keypad->removeDelegate(&screen);
    keypad->addDelegate(&late);   // not in this key's snapshot
    keypad->addDelegate(&screen); // back again, but after its old turn
  };
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(log, (Log{"popup"}));

  popup.onBack = nullptr;
  log.clear();
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  // Removing and adding screen again cost it its old place: it now stands behind late, and popup
  // is gone.
  EXPECT_EQ(log, (Log{"late", "screen"}));
  keypad->release();
}

TEST(KeypadDispatcher, DestroyedDelegateIsSkipped) {
  Log log;
  CCKeypadDispatcher* keypad = new CCKeypadDispatcher();
  BackListener first("first", &log);
  // On the heap, so that the first listener's callback can destroy it while the key is still being
  // dispatched.
  auto* second = new BackListener("second", &log);
  keypad->addDelegate(&first);
  keypad->addDelegate(second);
  first.onBack = [&] {
    delete second;
    second = nullptr;
  };
  keypad->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(log, (Log{"first"}));
  // Nobody called removeDelegate for the second listener: its destruction alone took it off the
  // list, leaving only the first.
  EXPECT_EQ(keypad->delegateCount(), 1);
  keypad->release();
}

}  // namespace
