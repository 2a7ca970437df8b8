// The part panels drawn for review at both window sizes, in English and in
// German (long words): the tab bar, the tune dialog, the upgrade panel in
// both modes and an engine reveal. Every text stays inside its frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "garage/GarageCardInfo.h"
#include "garage/GaragePartTune.h"
#include "garage/GaragePartUpgrade.h"
#include "garage/GaragePartsBar.h"
#include "garage/PartsAnimation.h"
#include "garage/UIFullScreenDim.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

// One window size in pixels with one language; the language is part of the .po path, the picture's
// name and the test's name.
struct PictureCase {
  int width, height;
  const char* language;  // the .po file's name
};

class PanelPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    const PictureCase c = GetParam();
    harness = std::make_unique<PixelHarness>(c.width, c.height);
    // Without a working harness the test is skipped. GoogleTest still calls TearDown() then, which
    // is why that function checks the harness before it touches anything.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    // As the game: a window 480 points high, the aspect kept.
    harness->view()->setDesignResolutionSize(c.width * 480.0f / c.height, 480.0f, kResolutionShowAll);
    // A pool of its own for each test: autoreleased nodes are freed by the pop in TearDown(),
    // while the harness still exists.
    CCPoolManager::sharedPoolManager()->push();
    harness->drawFrame();
    progress = std::make_unique<garage_test::LibraryProgress>();
    savedLanguage = currentLanguage;
    // The language table outlives a test, so it is filled only when it is found empty.
    if (languageTable.empty()) Localization::registerLanguages();
    Localization::loadLanguage(Localization::languageByPoFile(std::string("translations/") + c.language + ".po"));
    soundEnabled = false;
    // The workshop's backdrop.
    harness->scene()->addChild(UIFullScreenDim::create(ccColor4F{0.38f, 0.41f, 0.44f, 1.0f}));
    // Added after the backdrop at the same z order, so everything below root is drawn over it.
    root = CCNode::create();
    harness->scene()->addChild(root);
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The nodes go first, then the saved language and progress come back, then the pool is
    // emptied. The harness goes last, as the nodes live in its scene.
    harness->scene()->removeAllChildrenWithCleanup(true);
    Localization::loadLanguage(savedLanguage);
    progress.reset();
    CCPoolManager::sharedPoolManager()->pop();
    overrideAssetRules(std::nullopt);
    soundEnabled = true;
    harness.reset();
  }
  // In points, not pixels: 1280x720 gives about 853 by 480, and 800x480 gives 800 by 480.
  CCSize designSize() const { return CCDirector::sharedDirector()->getWinSize(); }
  void save(const std::string& widget) {
    // 40 steps of 1/60 s let about 0.67 s of actions run before the picture is taken. Only the
    // saving is checked here, not what the picture shows.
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
  // Exactly the cost of the next level, so the tyre badge is lit in the picture while the other
  // two stay dark.
  garage_test::setProgress(tire, tire->getCardsForNextLevel(), 0);
  GaragePartsBar* bar = GaragePartsBar::create();
  ASSERT_NE(bar, nullptr);
  // The bar's position is its left edge, so half its width is taken off to centre it.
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

TEST_P(PanelPicture, TuneDialog) {
  // The longest rows: an engine with three adjustable properties, upgradable.
  LibPart* record = GaragePartLibrary::getInstance()->findPart(24);
  garage_test::setProgress(record, record->getCardsForNextLevel(), 0);
  record->cards = GaragePartLibrary::getInstance()->findPart(24)->getCardsForNextLevel();
  GaragePart* part = garage_test::benchPart(record);
  root->addChild(part);
  // Being in the scene keeps the part alive for the dialog; hidden, it stays out of the picture.
  part->setVisible(false);
  GaragePartTune* dialog = GaragePartTune::create(part, nullptr);
  ASSERT_NE(dialog, nullptr);
  dialog->setPosition(CCPoint(designSize().width * 0.5f, designSize().height * 0.5f + 43));
  root->addChild(dialog, 10);
  dialog->tuneRows[1]->onMinus();
  dialog->focusRow = 2;
  dialog->focusColumn = 1;
  save("tune_dialog");
  for (DynamicFont* text : {dialog->dialogTitle, dialog->titleLabel, dialog->levelLabel, dialog->adLabel})
    EXPECT_TRUE(garage_test::liesInside(text, dialog->background)) << garage_test::textOf(text);
  for (GarageUpgradeNode* row : dialog->tuneRows) {
    EXPECT_TRUE(garage_test::liesInside(row->titleLabel, dialog->background)) << garage_test::textOf(row->titleLabel);
    EXPECT_FALSE(garage_test::overlap(row->titleLabel, dialog->upgradeButton));
  }
  EXPECT_FALSE(garage_test::overlap(dialog->titleLabel, dialog->upgradeButton)) << garage_test::textOf(dialog->titleLabel);
  EXPECT_FALSE(garage_test::overlap(dialog->adLabel, dialog->upgradeButton)) << garage_test::textOf(dialog->adLabel);
  EXPECT_FALSE(garage_test::overlap(dialog->dialogTitle, dialog->closeButton));
}

// The workbench car's selection, as the workshop answers it.
class SelectedPart : public GaragePartUpgrade::Delegate {
 public:
  explicit SelectedPart(int libid) : selected(libid) {}
  void onPartUpgraded(GaragePart*) override {}
  void onEquipPart(GaragePart*) override {}
  void onTunePart(GaragePart*) override {}
  void onNextPart(GaragePart*) override {}
  void onPreviousPart(GaragePart*) override {}
  void onUpgradeClosed() override {}
  void onNotEnoughCoins(int, GaragePart*) override {}
  void onGetMoreCards() override {}
  // Both arguments are ignored and one id answers for every kind of part. Asked about tyre 19 the
  // panel hears 25 and offers EQUIP; asked about engine 25 it hears that part's own id and offers
  // TUNE.
  int getSelectedPartId(int, int) override { return selected; }
  void onShowCardInfo(GaragePart*) override {}
  int selected;
};

TEST_P(PanelPicture, UpgradePanelInBothModes) {
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  // EQUIP for a tyre that can rise; TUNE for the fitted engine, short of cards.
  LibPart* tire = library->findPart(19);
  garage_test::setProgress(tire, tire->getCardsForNextLevel(), 0);
  LibPart* engine = library->findPart(25);
  // The level comes first because getCardsForNextLevel() depends on the part's current level; one
  // card less than that cost keeps canUpgrade() false.
  engine->level = 2;
  garage_test::setProgress(engine, engine->getCardsForNextLevel() - 1, 2);
  SelectedPart selection(25);
  // 140 points either side of the centre: 260 and 540 in a window 800 wide, so one picture holds
  // both panels.
  const float x[] = {designSize().width * 0.5f - 140, designSize().width * 0.5f + 140};
  int k = 0;
  for (LibPart* record : {tire, engine}) {
    GaragePart* part = garage_test::benchPart(record);
    root->addChild(part);
    part->setVisible(false);
    GaragePartUpgrade* panel = GaragePartUpgrade::create(&selection);
    ASSERT_NE(panel, nullptr);
    panel->setPosition(CCPoint(x[k++], designSize().height * 0.5f));
    root->addChild(panel);
    panel->showPart(part);
    EXPECT_EQ(panel->equipMode, record == tire);
    for (DynamicFont* text : {panel->titleLabel, panel->advantageLabel, panel->rarityLabel})
      EXPECT_TRUE(garage_test::liesInside(text, panel)) << garage_test::textOf(text);
    // The panel has two pairs of buttons, and only those in use are measured: equip or tune by
    // mode, upgrade or cards by canUpgrade().
    MenuItemButton* fit = panel->equipMode ? panel->equipButton : panel->tuneButton;
    MenuItemButton* rise = panel->canUpgrade() ? panel->upgradeButton : panel->cardsButton;
    EXPECT_TRUE(garage_test::liesInside(fit->getValue(), fit, 2)) << garage_test::textOf(static_cast<DynamicFont*>(fit->getValue()));
    // The upgrade button is measured with the price alone, the cards button with the card count
    // and the level.
    const std::vector<DynamicFont*> onButton = panel->canUpgrade() ? std::vector<DynamicFont*>{panel->priceLabel}
                                                                   : std::vector<DynamicFont*>{panel->cardsLabel, panel->levelLabel};
    for (DynamicFont* text : onButton) EXPECT_TRUE(garage_test::liesInside(text, rise, 2)) << garage_test::textOf(text);
    EXPECT_FALSE(garage_test::overlap(panel->titleLabel, panel->advantageLabel));
  }
  save("upgrade_panel");
}

TEST_P(PanelPicture, Reveal) {
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  // Marks every part as already revealed, so the collecting below finds just the one part set to
  // 1.
  for (const auto& [id, part] : library->parts()) part->revealFlag = 2;
  struct Shown {
    const char* picture;
    int libid;
    bool chassis;
  };
  // Each reveal gets a fresh owner layer, removed with its children at the end of the round;
  // otherwise the first card would still stand in the second picture.
  for (const Shown& shown : {Shown{"reveal_engine", 30, false}, Shown{"reveal_chassis", 4, true}}) {
    library->findPart(shown.libid)->revealFlag = 1;
    CCLayer* owner = CCLayer::create();
    root->addChild(owner);
    PartsAnimationBase* reveal = shown.chassis ? PartsAnimationBase::create(owner) : PartsAnimation::create(owner);
    owner->addChild(reveal, PartsAnimationBase::kOwnerZOrder);
    if (shown.chassis) {
      reveal->collectNewChassis();
    } else {
      // The cast holds because create() above made a PartsAnimation on the same condition.
      static_cast<PartsAnimation*>(reveal)->collectNewTiresAndEngines();
    }
    reveal->start();
    ASSERT_TRUE(reveal->isShowing());
    // The 40 updates in save() would otherwise go on blinking and could leave the hint hidden in
    // the picture.
    reveal->hint->stopAllActions();  // caught between blinks
    reveal->hint->setVisible(true);
    save(shown.picture);
    const CCRect window(0, 0, designSize().width, designSize().height);
    for (DynamicFont* text : {reveal->title, reveal->name, reveal->hint, reveal->explanation}) {
      // An engine reveal has no name and no explanation, so these pointers may be null.
      if (!text) continue;
      const CCRect box = garage_test::windowBox(text);
      EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= window.getMaxX() && box.getMinY() >= 0 &&
                  box.getMaxY() <= window.getMaxY())
          << shown.picture << ": " << garage_test::textOf(text);
      EXPECT_FALSE(garage_test::overlap(text, reveal->card)) << shown.picture << ": " << garage_test::textOf(text);
    }
    root->removeChild(owner, true);
  }
}

// Two sizes by two languages make four runs of each test above.
INSTANTIATE_TEST_SUITE_P(Garage, PanelPicture,
                         ::testing::Values(PictureCase{1280, 720, "english"}, PictureCase{800, 480, "english"},
                                           PictureCase{1280, 720, "german"}, PictureCase{800, 480, "german"}),
                         [](const auto& info) {
                           // GoogleTest wants names that are unique and made of letters, digits
                           // and underscores, for example german_800x480.
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
