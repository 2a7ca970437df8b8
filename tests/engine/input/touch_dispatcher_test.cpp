// Touch routing: targeted delegates by priority, claims and swallowing,
// standard delegates with the rest, and changes made during a dispatch.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "recording_delegates.h"

using namespace cocos2d;
using input_test::Log;
using input_test::RecordingTouchDelegate;

namespace {

// One dispatcher, touch and event per test, each owned through the single reference that new
// gives. Tests rely on this when they expect the touch's retain count to be back at 1.
struct Fixture {
  CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
  CCTouch* touch = new CCTouch();
  CCEvent* event = new CCEvent();
  Log log;

  Fixture() { touch->setTouchInfo(0, 10.0f, 10.0f); }
  ~Fixture() {
    dispatcher->release();
    touch->release();
    event->release();
  }
  // The set retains the touch only while it exists. Once it is released, any extra reference on
  // the touch must come from the dispatcher.
  void send(unsigned int type) {
    CCSet* set = new CCSet();
    set->addObject(touch);
    dispatcher->touches(set, event, type);
    set->release();
  }
  void tap() {
    send(CCTOUCHBEGAN);
    send(CCTOUCHMOVED);
    send(CCTOUCHENDED);
  }
};

struct DelegateSpec {
  const char* name;
  bool targeted;
  int priority;
  bool swallows;
  bool claims;
};

// One row of the routing table: delegates are registered in the listed order, then a single tap is
// sent and the whole log compared.
struct RoutingCase {
  const char* title;
  std::vector<DelegateSpec> delegates;  // in registration order
  Log expected;                         // for began, moved, ended
};

// GoogleTest finds this by overload and prints the title in place of the raw bytes of the struct.
void PrintTo(const RoutingCase& routing, std::ostream* os) { *os << routing.title; }

class TouchRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(TouchRouting, DeliversAsTheRulesSay) {
  const RoutingCase& routing = GetParam();
  Fixture f;
  // Declared after the fixture and so destroyed before it: the delegates go while the dispatcher
  // they are registered with still exists.
  std::vector<std::unique_ptr<RecordingTouchDelegate>> delegates;
  for (const DelegateSpec& spec : routing.delegates) {
    delegates.push_back(std::make_unique<RecordingTouchDelegate>(spec.name, &f.log, spec.claims));
    if (spec.targeted) {
      f.dispatcher->addTargetedDelegate(delegates.back().get(), spec.priority, spec.swallows);
    } else {
      f.dispatcher->addStandardDelegate(delegates.back().get(), spec.priority);
    }
  }
  f.tap();
  EXPECT_EQ(f.log, routing.expected) << routing.title;
}

// In each row the targeted delegates run before the standard ones, and within each group a lower
// priority number runs first. In the second row "menu" at -128 claims and swallows, so neither
// "late" at 10 nor the standard "layer" sees any phase. In the third "menu" refuses, so the touch
// passes on to "list" and "layer", and "menu" gets no moved or ended.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchRouting,
    testing::Values(
        RoutingCase{"targeted by ascending priority, ties in registration order",
                    {{"c", true, 5, false, true}, {"a", true, -5, false, true},
                     {"b1", true, 0, false, true}, {"b2", true, 0, false, true}},
                    {"a:began", "b1:began", "b2:began", "c:began", "a:moved", "b1:moved",
                     "b2:moved", "c:moved", "a:ended", "b1:ended", "b2:ended", "c:ended"}},
        RoutingCase{"a swallowing claim hides the touch from later delegates",
                    {{"late", true, 10, false, true}, {"menu", true, -128, true, true},
                     {"layer", false, 0, false, false}},
                    {"menu:began", "menu:moved", "menu:ended"}},
        RoutingCase{"a refused touch is not swallowed and its moves are not sent",
                    {{"menu", true, -128, true, false}, {"list", true, 0, false, true},
                     {"layer", false, 0, false, false}},
                    {"menu:began", "list:began", "layer:s-began", "list:moved", "layer:s-moved",
                     "list:ended", "layer:s-ended"}},
        RoutingCase{"a non-swallowing claim lets standard delegates see the touch",
                    {{"scroll", true, 0, false, true}, {"layer", false, 0, false, false}},
                    {"scroll:began", "layer:s-began", "scroll:moved", "layer:s-moved",
                     "scroll:ended", "layer:s-ended"}},
        RoutingCase{"standard delegates by priority",
                    {{"s2", false, 2, false, false}, {"s1", false, -1, false, false},
                     {"s3", false, 2, false, false}},
                    {"s1:s-began", "s2:s-began", "s3:s-began", "s1:s-moved", "s2:s-moved",
                     "s3:s-moved", "s1:s-ended", "s2:s-ended", "s3:s-ended"}}),
    [](const testing::TestParamInfo<RoutingCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so the titles,
      // which contain spaces, cannot serve.
      return "case" + std::to_string(info.index);
    });

TEST(TouchDispatcher, DelegateAddedDuringADispatchJoinsFromTheNextEvent) {
  Fixture f;
  RecordingTouchDelegate first("first", &f.log, false);
  RecordingTouchDelegate added("added", &f.log, true);
  first.onCall = [&](const std::string& handler) {
    // The new delegate's priority of -10 puts it ahead of the one now running. It must still wait
    // for the next event, although isRegistered() reports it at once.
    if (handler == "began") f.dispatcher->addTargetedDelegate(&added, -10, false);
  };
  f.dispatcher->addTargetedDelegate(&first, 0, false);
  f.send(CCTOUCHBEGAN);
  EXPECT_EQ(f.log, (Log{"first:began"}));
  EXPECT_TRUE(f.dispatcher->isRegistered(&added));

  // Without this the second began would try to add the delegate again.
  first.onCall = nullptr;
  f.log.clear();
  f.send(CCTOUCHBEGAN);
  // The added delegate now comes first, as -10 sorts before 0. Its claim does not swallow, so
  // "first" still sees the touch.
  EXPECT_EQ(f.log, (Log{"added:began", "first:began"}));
}

TEST(TouchDispatcher, DelegateRemovedDuringADispatchLeavesFromTheNextEvent) {
  Fixture f;
  RecordingTouchDelegate remover("remover", &f.log, false);
  RecordingTouchDelegate removed("removed", &f.log, true);
  // Removing is gentler than destroying: the removed delegate still gets the began already under
  // way, and is left out from the next event on.
  remover.onCall = [&](const std::string&) { f.dispatcher->removeDelegate(&removed); };
  f.dispatcher->addTargetedDelegate(&remover, 0, false);
  f.dispatcher->addTargetedDelegate(&removed, 1, false);
  f.send(CCTOUCHBEGAN);
  EXPECT_EQ(f.log, (Log{"remover:began", "removed:began"}));
  EXPECT_FALSE(f.dispatcher->isRegistered(&removed));

  f.log.clear();
  // "remover" refused the touch and "removed" is gone together with its claim, so nobody is left
  // to receive the end.
  f.send(CCTOUCHENDED);
  EXPECT_EQ(f.log, Log{}) << "the claim went with the delegate";
}

TEST(TouchDispatcher, DelegateDestroyedDuringADispatchIsNotCalledAgain) {
  Fixture f;
  RecordingTouchDelegate killer("killer", &f.log, false);
  auto* victim = new RecordingTouchDelegate("victim", &f.log, true);
  // Here the delegate is destroyed and not just unregistered, so even the current dispatch must
  // skip it: a call would go to freed memory. The destructor has to tell the dispatcher.
  killer.onCall = [&](const std::string&) {
    delete victim;
    victim = nullptr;
  };
  f.dispatcher->addTargetedDelegate(&killer, 0, false);
  f.dispatcher->addTargetedDelegate(victim, 1, false);
  // A delegate keeps its first registration, so this does not add a standard entry beside the
  // targeted one.
  f.dispatcher->addStandardDelegate(victim, 0);  // ignored: registered once
  f.send(CCTOUCHBEGAN);
  EXPECT_EQ(f.log, (Log{"killer:began"}));
  EXPECT_FALSE(f.dispatcher->isRegistered(victim));
}

// An engine object as a delegate, owned by a single reference, like a list
// in a menu: in one of its handlers it lets that reference go (its owner
// replaced it) and then goes on using itself, as a list's own handler does
// after the tap it forwarded has replaced it.
class ReleasedInItsOwnHandler : public CCObject, public CCTouchDelegate {
 public:
  // Both flags belong to the test and not to this object, so they can be read after it is gone.
  ReleasedInItsOwnHandler(unsigned int releaseIn, bool* destroyed, bool* aliveAfterRelease)
      : m_releaseIn(releaseIn), m_destroyed(destroyed), m_aliveAfterRelease(aliveAfterRelease) {}
  ~ReleasedInItsOwnHandler() override { *m_destroyed = true; }

  bool ccTouchBegan(CCTouch*, CCEvent*) override { return handle(CCTOUCHBEGAN); }
  void ccTouchMoved(CCTouch*, CCEvent*) override { handle(CCTOUCHMOVED); }
  void ccTouchEnded(CCTouch*, CCEvent*) override { handle(CCTOUCHENDED); }
  void ccTouchCancelled(CCTouch*, CCEvent*) override { handle(CCTOUCHCANCELLED); }
  void ccTouchesBegan(CCSet*, CCEvent*) override { handle(CCTOUCHBEGAN); }
  void ccTouchesMoved(CCSet*, CCEvent*) override { handle(CCTOUCHMOVED); }
  void ccTouchesEnded(CCSet*, CCEvent*) override { handle(CCTOUCHENDED); }
  void ccTouchesCancelled(CCSet*, CCEvent*) override { handle(CCTOUCHCANCELLED); }

 private:
  // Every handler ends up here with its phase. In the chosen phase the object drops its only own
  // reference, then goes on to read its members. That works only if something else keeps it alive
  // until the call returns.
  bool handle(unsigned int type) {
    if (type == m_releaseIn) {
      release();
      *m_aliveAfterRelease = !*m_destroyed;
    }
    return m_claims;
  }

  unsigned int m_releaseIn;
  bool* m_destroyed;
  bool* m_aliveAfterRelease;
  // Read after release() in the chosen phase, so the return value also depends on the object still
  // being there. Only ccTouchBegan() passes it on as a claim.
  bool m_claims = true;
};

struct OwnReleaseCase {
  const char* name;
  bool targeted;
  unsigned int releaseIn;
};

void PrintTo(const OwnReleaseCase& c, std::ostream* os) { *os << c.name; }

class DelegateReleasedInItsOwnHandler : public testing::TestWithParam<OwnReleaseCase> {};

// Checks both ends of the lifetime: the object must survive its own handler, and must be destroyed
// and unregistered by the time the dispatcher returns. The test does not release it, as the
// handler gives up the one reference from new.
TEST_P(DelegateReleasedInItsOwnHandler, LivesToTheEndOfTheCallAndGoesAfterIt) {
  const OwnReleaseCase& c = GetParam();
  Fixture f;
  bool destroyed = false;
  bool aliveAfterRelease = false;
  auto* delegate = new ReleasedInItsOwnHandler(c.releaseIn, &destroyed, &aliveAfterRelease);
  if (c.targeted) {
    f.dispatcher->addTargetedDelegate(delegate, 0, true);
  } else {
    f.dispatcher->addStandardDelegate(delegate, 0);
  }
  f.send(CCTOUCHBEGAN);
  // A began goes first in every case, so that a targeted delegate holds a claim when the later
  // phase arrives. Cases that release in began must not send a second one.
  if (c.releaseIn != CCTOUCHBEGAN) f.send(c.releaseIn);
  EXPECT_TRUE(aliveAfterRelease) << "the delegate was destroyed inside its own call";
  EXPECT_TRUE(destroyed) << "the delegate outlived the call it was released in";
  EXPECT_FALSE(f.dispatcher->isRegistered(delegate));
  // A claim holds a reference to the touch. A count of 1 leaves only the fixture's own, so the
  // claim was dropped with the delegate.
  EXPECT_EQ(f.touch->retainCount(), 1u) << "a claim outlived its delegate";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DelegateReleasedInItsOwnHandler,
    testing::Values(OwnReleaseCase{"TargetedInBegan", true, CCTOUCHBEGAN},
                    OwnReleaseCase{"TargetedInMoved", true, CCTOUCHMOVED},
                    OwnReleaseCase{"TargetedInEnded", true, CCTOUCHENDED},
                    OwnReleaseCase{"TargetedInCancelled", true, CCTOUCHCANCELLED},
                    OwnReleaseCase{"StandardInBegan", false, CCTOUCHBEGAN},
                    OwnReleaseCase{"StandardInEnded", false, CCTOUCHENDED}),
    [](const testing::TestParamInfo<OwnReleaseCase>& info) { return std::string(info.param.name); });

// The same delegate is targeted in one dispatcher and standard in the other. Deleting it must take
// it out of both, and the tap that follows would reach freed memory if an entry stayed behind.
TEST(TouchDispatcher, DestroyedDelegateLeavesEveryDispatcher) {
  Fixture f;
  CCTouchDispatcher* second = new CCTouchDispatcher();
  auto* delegate = new RecordingTouchDelegate("d", &f.log);
  f.dispatcher->addTargetedDelegate(delegate, 0, true);
  second->addStandardDelegate(delegate, 0);
  delete delegate;
  EXPECT_FALSE(f.dispatcher->isRegistered(delegate));
  EXPECT_FALSE(second->isRegistered(delegate));
  f.tap();
  EXPECT_TRUE(f.log.empty());
  second->release();
}

TEST(TouchDispatcher, PriorityChangeTakesEffectAtOnce) {
  Fixture f;
  RecordingTouchDelegate a("a", &f.log, false);
  RecordingTouchDelegate b("b", &f.log, false);
  f.dispatcher->addTargetedDelegate(&a, 0, false);
  f.dispatcher->addTargetedDelegate(&b, 1, false);
  // Moves "b" from 1 to -1, ahead of "a" at 0, with no event in between. Both refuse the touch, so
  // one began shows the whole order.
  f.dispatcher->setPriority(-1, &b);
  EXPECT_EQ(f.dispatcher->priorityOf(&b), -1);
  f.send(CCTOUCHBEGAN);
  EXPECT_EQ(f.log, (Log{"b:began", "a:began"}));
}

TEST(TouchDispatcher, ClaimEndsWithTheTouch) {
  Fixture f;
  RecordingTouchDelegate a("a", &f.log, true);
  f.dispatcher->addTargetedDelegate(&a, 0, true);
  f.send(CCTOUCHBEGAN);
  f.send(CCTOUCHCANCELLED);
  f.send(CCTOUCHMOVED);  // a stray move after the cancel goes nowhere
  EXPECT_EQ(f.log, (Log{"a:began", "a:cancelled"}));
  // The cancel must drop the claim's reference to the touch as well as stop delivery, which leaves
  // only the fixture's.
  EXPECT_EQ(f.touch->retainCount(), 1u);
}

}  // namespace
