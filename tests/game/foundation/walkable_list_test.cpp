/*
 * Checks that a WalkableList can be changed while it is being walked. Each case fills a list,
 * walks it with a callback that may append, remove or start a nested walk, then compares the items
 * visited with those left in a second, undisturbed walk. The list holds pointers to the test's
 * local integers, which outlive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/WalkableList.h"

namespace {

std::vector<int> walked(WalkableList<int>& list) {
  std::vector<int> seen;
  list.forEach([&](int* item) { seen.push_back(*item); });
  return seen;
}

// The physics world walks its sprites while sprites come and go (a pick-up
// taken during a step, a part spawned by a break): each walk must see a
// list that is safe to step through and in the order entries came.
TEST(WalkableList, ChangesDuringAWalk) {
  int a = 1, b = 2, c = 3, d = 4;
  struct Case {
    const char* what;
    std::vector<int*> start;
    // Called with each item walked; may change the list.
    void (*during)(WalkableList<int>&, int*, int*, int*);
    // What the changing walk visits, which can differ from what is left: an entry removed after
    // its visit is still in here.
    std::vector<int> seen;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {"nothing changes", {&a, &b, &c}, [](WalkableList<int>&, int*, int*, int*) {}, {1, 2, 3}, {1, 2, 3}},
      {"an entry removes a later one",
       {&a, &b, &c},
       [](WalkableList<int>& list, int* item, int*, int* third) {
         if (*item == 1) list.remove(third);
       },
       {1, 2},
       {1, 2}},
      {"an entry removes itself and an earlier one",
       {&a, &b, &c},
       [](WalkableList<int>& list, int* item, int* first, int*) {
         // Both removals lie at or before the current position, yet 3 must still be visited, and
         // only once.
         if (*item == 2) {
           list.remove(item);
           list.remove(first);
         }
       },
       {1, 2, 3},
       {3}},
      {"appends are reached by the same walk",
       {&a, &b},
       [](WalkableList<int>& list, int* item, int*, int* extra) {
         if (*item == 1) list.append(extra);
       },
       {1, 2, 4},
       {1, 2, 4}},
      {"a nested walk removes, the outer walk skips it",
       {&a, &b, &c},
       [](WalkableList<int>& list, int* item, int*, int* third) {
         // Only the first item starts the nested walk.
         if (*item != 1) return;
         list.forEach([&](int* inner) {
           if (*inner == 2) list.remove(third);
         });
       },
       {1, 2},
       {1, 2}},
  };
  for (const Case& test : cases) {
    WalkableList<int> list;
    for (int* item : test.start) list.append(item);
    // With two starting entries this is d, not yet in the list and free to append; with three it
    // is c, the last entry, which the callbacks remove.
    int* extra = test.start.size() == 2 ? &d : &c;
    std::vector<int> seen;
    list.forEach([&](int* item) {
      seen.push_back(*item);
      test.during(list, item, test.start.front(), extra);
    });
    EXPECT_EQ(seen, test.seen) << test.what;
    EXPECT_EQ(walked(list), test.after) << test.what;
    EXPECT_EQ(list.size(), test.after.size()) << test.what;
  }
}

TEST(WalkableList, RemoveTakesTheFirstOfEqualEntries) {
  int a = 1, b = 2;
  WalkableList<int> list;
  list.append(&a);
  list.append(&b);
  // The same pointer is in the list twice, so removing it once turns 1, 2, 1 into 2, 1 and the
  // later entry stays.
  list.append(&a);
  EXPECT_TRUE(list.remove(&a));
  EXPECT_EQ(walked(list), (std::vector<int>{2, 1}));
  EXPECT_TRUE(list.contains(&a));
  EXPECT_TRUE(list.remove(&a));
  // Both copies are gone by now, so remove reports that it found nothing.
  EXPECT_FALSE(list.remove(&a));
  EXPECT_FALSE(list.contains(&a));
  EXPECT_FALSE(list.remove(nullptr));
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
