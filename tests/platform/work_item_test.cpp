/*
 * Tests background work items and the serial context. An item runs on another thread while its
 * handle reports status, waits and passes on a cancel request. Atomic flags hold items in a known
 * state, so a status can be checked while the item is certain to be running. The serial context is
 * tested for order and for the absence of overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WorkItem.h"

using namespace std::chrono_literals;
using platform::CancellationToken;
using platform::WorkItemStatus;

TEST(WorkItem, StatusIsStartedUntilTheItemEndsThenCompleted) {
  // The item spins until this is set, so it cannot complete before the checks for Started.
  std::atomic<bool> release{false};
  auto item = platform::runWorkItem([&] {
    while (!release.load()) std::this_thread::sleep_for(1ms);
  });
  EXPECT_EQ(item.status(), WorkItemStatus::Started);
  EXPECT_FALSE(item.waitFor(10ms));
  release = true;
  item.wait();
  EXPECT_EQ(item.status(), WorkItemStatus::Completed);
  EXPECT_FALSE(item.error());
}

TEST(WorkItem, CancelIsARequestTheItemPolls) {
  std::atomic<bool> sawCancel{false};
  // The final argument marks the item as long-running.
  auto item = platform::runWorkItem(
      [&](const CancellationToken& token) {
        while (!token.cancelRequested()) std::this_thread::sleep_for(1ms);
        sawCancel = true;
      },
      true);
  EXPECT_FALSE(item.waitFor(20ms));  // it keeps running until asked
  item.cancel();
  EXPECT_TRUE(item.cancelRequested());
  item.wait();
  EXPECT_TRUE(sawCancel);
  // The item returned normally after seeing the request, and still ends as Canceled and not
  // Completed.
  EXPECT_EQ(item.status(), WorkItemStatus::Canceled);
}

TEST(WorkItem, ThrowingEndsWithErrorAndKeepsTheMessage) {
  // The exception is caught on the worker and kept in the item, so wait() returns normally and the
  // caller has to look at the status.
  auto item = platform::runWorkItem([] { throw std::runtime_error("disk full"); });
  item.wait();
  EXPECT_EQ(item.status(), WorkItemStatus::Error);
  ASSERT_TRUE(item.error());
  EXPECT_EQ(item.error()->message(), "disk full");
}

TEST(WorkItem, LongRunningItemsDoNotStarveThePool) {
  // More blocking long-running items than the pool has threads, and a short
  // item must still get through.
  std::atomic<bool> release{false};
  std::vector<platform::WorkItem> loops;
  for (int i = 0; i < 8; ++i)
    loops.push_back(platform::runWorkItem(
        [&] {
          while (!release.load()) std::this_thread::sleep_for(1ms);
        },
        true));
  auto shortItem = platform::runWorkItem([] {});
  EXPECT_TRUE(shortItem.waitFor(10s));
  release = true;
  // The loops refer to the local flag, so each has to end before the test returns.
  for (auto& loop : loops) EXPECT_TRUE(loop.waitFor(10s));
}

TEST(SerialContext, RunsItemsOneAtATimeInOrder) {
  platform::SerialContext serial;
  std::mutex mutex;
  std::vector<int> order;
  // Number of items currently running. fetch_add returns the value before the addition, so
  // anything but 0 means another item was inside.
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::atomic<int> done{0};
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(serial.post([&, i] {
      if (inside.fetch_add(1) != 0) overlapped = true;
      {
        // Keeps the vector intact even if items do overlap, so that such a fault shows up in the
        // flag and not as a data race.
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      inside.fetch_sub(1);
      // Counted last, so a total of 200 means every push_back has finished and the vector can be
      // read without the mutex.
      done.fetch_add(1);
    }));
  }
  // Bounds the wait, so a lost item makes the test fail instead of hang.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (done.load() < 200 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(done.load(), 200);
  EXPECT_FALSE(overlapped);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}
