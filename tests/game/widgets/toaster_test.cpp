// Toasts: three at a time per scene, a fresh count in a new scene, a count
// that never goes below zero, the owner's handler once per toast. Saves a
// toast for review.
#include <gtest/gtest.h>

#include "foundation/Toaster.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

class Owner : public CCObject {
 public:
  void onToastFinished(CCObject* toaster) {
    ++finished;
    lastToaster = toaster;
  }
  int finished = 0;
  CCObject* lastToaster = nullptr;
};

class ToasterTest : public WidgetTest {
 protected:
  void show(float hold = 5.0f) {
    toaster.show("Garage unlocked!", &owner, callfuncO_selector(Owner::onToastFinished), CCPoint(0, 0), hold);
  }
  unsigned sceneChildren() { return scene()->getChildrenCount(); }
  Toaster toaster;
  Owner owner;
};

TEST_F(ToasterTest, AtMostThreeToastsInOneScene) {
  const unsigned before = sceneChildren();
  for (int i = 0; i < 4; ++i) show();
  EXPECT_EQ(toaster.toastsOnScreen, 3);
  EXPECT_EQ(sceneChildren(), before + 3);
}

TEST_F(ToasterTest, FinishedToastsLowerTheCountAndCallTheOwnerOnce) {
  show(0.1f);
  show(0.1f);
  for (int i = 0; i < 60; ++i) frame(1.0 / 60.0);  // 0.3 + 0.1 + 0.3 s
  EXPECT_EQ(owner.finished, 2);
  EXPECT_EQ(owner.lastToaster, &toaster);
  EXPECT_EQ(toaster.toastsOnScreen, 0);
}

TEST_F(ToasterTest, ANewSceneStartsAgainAndOldToastsNeverMakeTheCountNegative) {
  show(0.1f);
  show(0.1f);
  show(0.1f);
  toaster.lastScene = nullptr;  // as if shown in another scene
  show(0.1f);
  EXPECT_EQ(toaster.toastsOnScreen, 1);
  for (int i = 0; i < 60; ++i) frame(1.0 / 60.0);
  EXPECT_EQ(owner.finished, 4);
  EXPECT_EQ(toaster.toastsOnScreen, 0);
  for (int i = 0; i < 4; ++i) show();
  EXPECT_EQ(toaster.toastsOnScreen, 3);
}

TEST_F(ToasterTest, ToastForReview) {
  show();
  for (int i = 0; i < 30; ++i) frame(1.0 / 60.0);  // faded in
  // The dimmed screen behind the icon.
  EXPECT_LT(harness->pixelAt(5, 5).r, 80);
  EXPECT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "toast.png").string()));
}

}  // namespace
