// The overlay tree the ad library builds and the game draws: layout of the
// snapshot, what takes input, actions delivered on the UI thread; and the
// web view, API-presence and status-bar stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ApiPresence.h"
#include "platform/Dispatcher.h"
#include "platform/Overlay.h"
#include "platform/StatusBar.h"
#include "platform/WebView.h"

namespace {

using platform::OverlayContent;

// Builds a control with its content set but without a parent. It appears in a snapshot once it is
// added to a grid that is the child of an open popup.
std::shared_ptr<platform::OverlayControl> control(OverlayContent::Kind kind, double w, double h,
                                                  platform::OverlayAlignment alignment) {
  auto made = platform::OverlayControl::create();
  made->setSize(w, h);
  made->setAlignment(alignment);
  OverlayContent content;
  content.kind = kind;
  made->setContent(content);
  return made;
}

// Walks one overlay through its states and takes a fresh snapshot after each change, since a
// snapshot already taken does not follow the tree.
TEST(Overlay, OnlyOpenPopupsAndVisibleControlsAreLaidOutBottomCentreOrStretched) {
  auto grid = platform::OverlayGrid::create();
  grid->setSize(800, 480);
  auto banner = control(OverlayContent::Kind::Banner, 320, 50, platform::OverlayAlignment::BottomCentre);
  grid->add(banner);
  auto popup = platform::OverlayPopup::create();
  popup->setChild(grid);
  EXPECT_TRUE(platform::overlaySnapshot().items.empty()) << "a closed popup shows nothing";

  popup->open();
  auto items = platform::overlaySnapshot().items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, banner->id());
  // Bottom centre within the 800 by 480 grid: x is (800 - 320) / 2 = 240 and y is 480 - 50 = 430.
  EXPECT_DOUBLE_EQ(items[0].x, 240);
  EXPECT_DOUBLE_EQ(items[0].y, 430);
  // A banner leaves input to the game, in contrast to the full-screen ad below.
  EXPECT_FALSE(platform::overlaySnapshot().capturesInput());

  banner->setVisibility(platform::OverlayVisibility::Collapsed);
  EXPECT_TRUE(platform::overlaySnapshot().items.empty());
  banner->setVisibility(platform::OverlayVisibility::Visible);

  // A full-screen ad in a second popup: stretched, above, and it takes input.
  auto fullGrid = platform::OverlayGrid::create();
  fullGrid->setSize(1280, 720);
  auto full = control(OverlayContent::Kind::FullScreen, 10, 10, platform::OverlayAlignment::Stretch);
  fullGrid->add(full);
  auto fullPopup = platform::OverlayPopup::create();
  fullPopup->setChild(fullGrid);
  fullPopup->open();
  items = platform::overlaySnapshot().items;
  ASSERT_EQ(items.size(), 2u);
  // Items come in drawing order, so the popup opened later is last and lies on top.
  EXPECT_EQ(items[1].id, full->id());
  // Stretch takes the size of the grid and disregards the control's own 10 by 10.
  EXPECT_DOUBLE_EQ(items[1].width, 1280);
  EXPECT_DOUBLE_EQ(items[1].height, 720);
  EXPECT_TRUE(platform::overlaySnapshot().capturesInput());

  // The grid and the control are still held by this test, so it is the end of the popup alone that
  // removes the item.
  fullPopup.reset();  // a dropped popup leaves the overlay
  EXPECT_EQ(platform::overlaySnapshot().items.size(), 1u);
  popup->close();
  EXPECT_TRUE(platform::overlaySnapshot().items.empty());
}

// Delivery looks the control up by id and succeeds when it is currently shown. The handler then
// runs from the UI dispatcher, so a true result means the action was queued, not that it has been
// handled.
TEST(Overlay, ActionsReachOnlyShownControlsOnTheUiThread) {
  auto grid = platform::OverlayGrid::create();
  grid->setSize(800, 480);
  auto banner = control(OverlayContent::Kind::Banner, 320, 50, platform::OverlayAlignment::BottomCentre);
  std::vector<std::string> seen;
  banner->action().add([&](const std::string& action) {
    EXPECT_TRUE(platform::uiDispatcher().hasThreadAccess());
    seen.push_back(action);
  });
  grid->add(banner);
  auto popup = platform::OverlayPopup::create();
  popup->setChild(grid);
  // The control exists and has a handler, but its popup is closed, so the action is refused. The
  // single "click" in the final comparison confirms that this one was not kept for later.
  EXPECT_FALSE(platform::deliverOverlayAction(banner->id(), "click")) << "not open";
  popup->open();
  ASSERT_TRUE(platform::deliverOverlayAction(banner->id(), "click"));
  EXPECT_TRUE(seen.empty()) << "posted, not run in the caller";
  platform::uiDispatcher().drain();
  EXPECT_EQ(seen, std::vector<std::string>{"click"});
  // An id that belongs to no control is refused in the same way as a hidden one.
  EXPECT_FALSE(platform::deliverOverlayAction(987654321, "click"));
}

// The view loads and runs nothing. Navigation just posts a completion to the UI dispatcher, which
// gives callers the same asynchronous order as a real view.
TEST(WebView, NavigationCompletesOnTheNextTurnAndScriptsAreOnlyRecorded) {
  auto view = platform::WebView::create();
  std::vector<std::pair<bool, int>> completions;
  view->navigationCompleted().add([&](bool ok, int status) { completions.emplace_back(ok, status); });
  view->navigateToString("<script>alert(1)</script>");
  EXPECT_TRUE(completions.empty());
  platform::uiDispatcher().drain();
  // Success is reported as true with status 0. The script in the page has no effect.
  EXPECT_EQ(completions, (std::vector<std::pair<bool, int>>{{true, 0}}));

  // Makes navigation complete with false and this status, so that error paths can be tested.
  platform::setWebViewNavigationFailure(7);
  view->navigateToString("<p>x</p>");
  platform::uiDispatcher().drain();
  // The failure is set through a free function and not on the view, so it is put back to 0 for
  // later navigations.
  platform::setWebViewNavigationFailure(0);
  EXPECT_EQ(completions.back(), std::make_pair(false, 7));

  // An evaluated script would give "2". The result is empty, and the call is recorded as the
  // function name with its arguments in brackets.
  EXPECT_EQ(view->invokeScript("eval", {"1+1"}), "");
  EXPECT_EQ(platform::recordedWebViewScripts().back(), "eval(1+1)");

  // A view dropped before its turn completes nothing.
  auto dropped = platform::WebView::create();
  int late = 0;
  dropped->navigationCompleted().add([&](bool, int) { ++late; });
  dropped->navigateToString("<p/>");
  // The completion is already pending here, so it must neither keep the view alive nor call its
  // handlers once it is gone.
  dropped.reset();
  platform::uiDispatcher().drain();
  EXPECT_EQ(late, 0);
}

TEST(ApiPresence, TheHardwareBackButtonExistsOnlyOnTheMobileFamily) {
  // Both the family and the type name decide. An empty family counts as not mobile, and the check
  // after the loop shows that being mobile does not make every type present.
  const std::pair<const char*, bool> families[] = {
      {"Windows.Mobile", true}, {"Windows.Desktop", false}, {"Windows.Xbox", false}, {"", false}};
  for (const auto& [family, present] : families) {
    EXPECT_EQ(platform::isTypePresentOn(family, platform::kHardwareButtonsType), present) << family;
  }
  EXPECT_FALSE(platform::isTypePresentOn("Windows.Mobile", "Some.Other.Type"));
}

TEST(StatusBar, CallsAreCounted) {
  // The counters belong to the process and may have moved before this test, so it compares
  // differences instead of absolute values.
  const auto before = platform::statusBarCounts();
  platform::hideStatusBar();
  platform::suppressSystemOverlays(true);
  platform::showStatusBar();
  platform::suppressSystemOverlays(false);
  const auto after = platform::statusBarCounts();
  EXPECT_EQ(after.hides, before.hides + 1);
  EXPECT_EQ(after.shows, before.shows + 1);
  EXPECT_EQ(after.suppressOn, before.suppressOn + 1);
  EXPECT_EQ(after.suppressOff, before.suppressOff + 1);
}

}  // namespace
