// The window host's size check: the page follows the window's real size even
// when the toolkit reported a different one and no resize event comes.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "winrt/WindowSizeWatch.h"

namespace {

using cocos2d::WindowSizeWatch;
using Size = WindowSizeWatch::Size;

// A probe that answers from a script; nullopt stands for an unreadable window.
struct ScriptedProbe {
  std::vector<std::optional<Size>> answers;
  size_t next = 0;
  bool operator()(int& width, int& height) {
    const auto answer = answers.at(next++);
    if (!answer) return false;
    width = answer->first;
    height = answer->second;
    return true;
  }
};

TEST(WindowSizeWatch, ReportsEachRealChangeOnce) {
  struct Case {
    const char* name;
    Size noted;
    std::vector<std::optional<Size>> probed;
    std::vector<std::optional<Size>> reported;
  };
  const std::vector<Case> cases = {
      // The toolkit assumed the full-screen size; the window stayed smaller.
      {"toolkit size never granted", {1920, 1080}, {Size{1280, 720}, Size{1280, 720}},
       {Size{1280, 720}, std::nullopt}},
      // The window manager grants the size later; the page already has it.
      {"same size is quiet", {1280, 720}, {Size{1280, 720}}, {std::nullopt}},
      {"late grant then user resize", {1280, 720}, {Size{1920, 1080}, Size{1920, 1080}, Size{800, 600}},
       {Size{1920, 1080}, std::nullopt, Size{800, 600}}},
      // A vanished or half-made window keeps the size the page has.
      {"unreadable and empty sizes ignored", {1280, 720}, {std::nullopt, Size{0, 0}, Size{1280, 720}},
       {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSizeWatch watch(ScriptedProbe{c.probed});
    watch.note(c.noted.first, c.noted.second);
    for (size_t i = 0; i < c.reported.size(); ++i) EXPECT_EQ(watch.poll(), c.reported[i]) << "poll " << i;
  }
}

TEST(WindowSizeWatch, SizeNotedByAResizeEventIsNotReportedAgain) {
  WindowSizeWatch watch(ScriptedProbe{{Size{1600, 900}, Size{1600, 900}}});
  watch.note(1280, 720);
  watch.note(1600, 900);  // the resize event already carried it to the page
  EXPECT_EQ(watch.poll(), std::nullopt);
  EXPECT_EQ(watch.poll(), std::nullopt);
}

}  // namespace
