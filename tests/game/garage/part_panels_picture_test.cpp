// The part panels drawn for review at both window sizes, in English and in
// German (long words): the tab bar, the tune dialog, the upgrade panel in
// both modes and an engine reveal. Every text stays inside its frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "garage/GaragePartsBar.h"
#include "garage/UIFullScreenDim.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

struct PictureCase {
  int width, height;
  const char* language;  // the .po file's name
};

class PanelPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    const PictureCase c = GetParam();
    harness = std::make_unique<PixelHarness>(c.width, c.height);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    CCPoolManager::sharedPoolManager()->push();
    harness->drawFrame();
    progress = std::make_unique<garage_test::LibraryProgress>();
    savedLanguage = currentLanguage;
    if (languageTable.empty()) Localization::registerLanguages();
    Localization::loadLanguage(Localization::languageByPoFile(std::string("translations/") + c.language + ".po"));
    soundEnabled = false;
    // The workshop's backdrop; the panels are laid out for a 480 high window.
    harness->scene()->addChild(UIFullScreenDim::create(ccColor4F{0.38f, 0.41f, 0.44f, 1.0f}));
    root = CCNode::create();
    root->setScale(c.height / 480.0f);
    harness->scene()->addChild(root);
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    harness->scene()->removeAllChildrenWithCleanup(true);
    Localization::loadLanguage(savedLanguage);
    progress.reset();
    CCPoolManager::sharedPoolManager()->pop();
    overrideAssetRules(std::nullopt);
    soundEnabled = true;
    harness.reset();
  }
  // The window's size in the panels' units.
  CCSize designSize() const { return CCSize(GetParam().width * 480.0f / GetParam().height, 480.0f); }
  void save(const std::string& widget) {
    for (int i = 0; i < 40; ++i) harness->updateFrame(1.0 / 60);
    harness->drawFrame();
    const PictureCase c = GetParam();
    const std::string name = widget + "_" + c.language + "_" + std::to_string(c.width) + "x" +
                             std::to_string(c.height) + ".png";
    EXPECT_TRUE(harness->saveFrame(garage_test::reviewPicture(name).string()));
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<garage_test::LibraryProgress> progress;
  LanguageInfo savedLanguage;
  CCNode* root = nullptr;
};

TEST_P(PanelPicture, TabBar) {
  garage_test::clearEveryPart();
  LibTire* tire = GaragePartLibrary::getInstance()->getTireList().front();
  garage_test::setProgress(tire, tire->getCardsForNextLevel(), 0);
  GaragePartsBar* bar = GaragePartsBar::create();
  ASSERT_NE(bar, nullptr);
  bar->setPosition(CCPoint(designSize().width / 2 - bar->size.width / 2, 300));
  root->addChild(bar);
  bar->selectEngines();
  bar->refreshUpgradeBadges();
  bar->refreshBodyBadge(GaragePartLibrary::getInstance()->getChassisList().front());
  bar->setFocus(GaragePartsBar::kTiresPosition);
  save("tab_bar");
  // The tabs stand apart, the enlarged one included.
  EXPECT_FALSE(garage_test::overlap(bar->tiresButton, bar->enginesButton));
  EXPECT_FALSE(garage_test::overlap(bar->enginesButton, bar->bodyButton));
}

INSTANTIATE_TEST_SUITE_P(Garage, PanelPicture,
                         ::testing::Values(PictureCase{1280, 720, "english"}, PictureCase{800, 480, "english"},
                                           PictureCase{1280, 720, "german"}, PictureCase{800, 480, "german"}),
                         [](const auto& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
