/*
 * Checks the order in which an event calls its handlers and what happens when the list changes
 * during a raise or from several threads. Adding gives a token, and that token is the one way used
 * here to take the handler out again. A raise works from the list as it stood at its start, yet
 * skips a handler removed before its turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"

namespace platform {
namespace {

TEST(EventTest, RaisesHandlersInOrderWithArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  event.add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  event.raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, RemoveTakesOutOneHandler) {
  Event<> event;
  int first = 0, second = 0;
  const EventToken a = event.add([&] { ++first; });
  event.add([&] { ++second; });
  EXPECT_TRUE(event.remove(a));
  EXPECT_FALSE(event.remove(a)) << "a token removes once";
  event.raise();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(EventTest, HandlerMayRemoveItselfWhileRaised) {
  Event<> event;
  int calls = 0;
  // Declared first and captured by reference, because the token exists only once add has returned;
  // the handler reads it later, during the raise.
  EventToken self;
  self = event.add([&] {
    ++calls;
    event.remove(self);
  });
  event.raise();
  event.raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.size(), 0u);
}

// The raise walks the list it found; taking a handler out makes a new one.
TEST(EventTest, HandlersRemovedDuringRaiseDoNotHideTheOthers) {
  Event<> event;
  std::string calls;
  // Sized before the loop and not grown, so the references held by the handlers stay valid.
  std::vector<EventToken> tokens(4);
  for (char name : std::string("abcd")) {
    const std::size_t index = static_cast<std::size_t>(name - 'a');
    tokens[index] = event.add([&, name, index] {
      calls += name;
      // In the first raise a, b and c each remove themselves and all four letters still appear;
      // the second raise finds only d, giving "abcdd".
      if (name != 'd') event.remove(tokens[index]);
    });
  }
  event.raise();
  EXPECT_EQ(calls, "abcd");
  event.raise();
  EXPECT_EQ(calls, "abcdd");
  EXPECT_EQ(event.size(), 1u);
}

TEST(EventTest, HandlerRemovedDuringRaiseIsNotCalledLater) {
  Event<> event;
  int late = 0;
  EventToken lateToken;
  // Added first, so it runs before the handler it removes. That handler is still in the list being
  // walked, so the raise must notice the removal itself.
  event.add([&] { event.remove(lateToken); });
  lateToken = event.add([&] { ++late; });
  event.raise();
  EXPECT_EQ(late, 0);
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForNextRaise) {
  Event<> event;
  int added = 0;
  bool once = false;
  event.add([&] {
    // Keeps the second raise from adding yet another handler.
    if (!once) {
      once = true;
      event.add([&] { ++added; });
    }
  });
  event.raise();
  EXPECT_EQ(added, 0);
  event.raise();
  EXPECT_EQ(added, 1);
}

TEST(EventTest, ConcurrentAddRemoveAndRaiseLoseNothing) {
  Event<> event;
  // Atomic because the four threads may be inside this handler at the same moment.
  std::atomic<int> calls{0};
  const EventToken permanent = event.add([&] { ++calls; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        const EventToken token = event.add([] {});
        event.raise();
        event.remove(token);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Each of the 2000 raises must reach the permanent handler once, whatever the other threads add
  // or remove meanwhile.
  EXPECT_EQ(calls.load(), 4 * 500);
  EXPECT_EQ(event.size(), 1u);
  EXPECT_TRUE(event.remove(permanent));
}

}  // namespace
}  // namespace platform
