// The dialogs a new player meets, in the whole game at five window sizes
// (and in French and Russian, whose texts run longest): each lies inside
// the window, its close button covers no text, every text stays on its
// dialog or on its button, and no black band shows; the settings switches
// keep their place when toggled. Pictures of every dialog go to
// $VELTRAX_SHOTS_DIR when it is set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "LayoutChecks.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSetUpgradeLevelButton.h"
#include "menus/NewSettingsMenu.h"
#include "menus/NitroConfirmDialog.h"
#include "platform/Store.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/WindowsTools.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;
using veltrax_test::DialogParts;
using veltrax_test::GameSession;
using veltrax_test::PixelRect;

struct DialogCase {
  int width;
  int height;
  const char* language = "english";  // the translation file's name
};

// Frames for a pop-in (an elastic 0.5 s) to come to rest.
constexpr int kSettleFrames = 45;

DialogParts boxParts(UIMessageBox* box) {
  if (!box) return {};
  return {box, box->background, box->hasExitButton ? box->cancelButton : nullptr};
}

class DialogLayoutTest : public testing::TestWithParam<DialogCase> {
 protected:
  void SetUp() override {
    platform::Store::resetForTesting();
    platform::Store::setScriptMode(false);
    // The language the game starts in, as a player who chose it before.
    SaveStore::setString("language", std::string("translations/") + GetParam().language + ".po");
    game = std::make_unique<GameSession>(GetParam().width, GetParam().height);
  }
  void TearDown() override {
    game.reset();
    SaveStore::setString("language", "translations/english.po");
    platform::Store::resetForTesting();
  }

  MainMenuLayer* tab(int screen) { return game->shownTab(screen); }
  UIMessageBox* modalOf(int screen) {
    MainMenuLayer* shown = tab(screen);
    return shown ? dynamic_cast<UIMessageBox*>(shown->mModal) : nullptr;
  }
  bool showTab(int from, int request, int screen) {
    game->onGame([&] { tab(from)->mRequestedMenu = request; });
    return game->waitForTab(screen) && game->frames(5);
  }

  // Checks the dialog that `find` names once it has popped in. Over a menu
  // no black band may show anywhere in the window; a run draws its world
  // for the design area only, so over a run that area is looked at.
  void expectLaidOut(const std::string& name, const std::function<DialogParts()>& find, bool wholeWindow = true) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(game->frames(kSettleFrames));
    std::vector<std::string> faults;
    game->onGame([&] { faults = veltrax_test::dialogLayoutFaults(find()); });
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    const auto image = game->picture();
    game->keepPicture(image, std::string("dialog-") + GetParam().language + "-" + name);
    PixelRect area;
    game->onGame([&] { area = wholeWindow ? veltrax_test::windowRect() : veltrax_test::designAreaRect(); });
    EXPECT_LT(veltrax_test::largestBlackBlock(image, static_cast<int>(area.left), static_cast<int>(area.bottom),
                                              static_cast<int>(area.right - area.left),
                                              static_cast<int>(area.top - area.bottom)),
              0.02)
        << "a black band shows";
  }

  // Closes the tab's message box as its cancel control would.
  void cancelBox(int screen) {
    game->onGame([&] {
      if (UIMessageBox* box = modalOf(screen)) box->onCancel(box->cancelButton);
    });
    ASSERT_TRUE(game->framesUntil([&] { return modalOf(screen) == nullptr; }, 60));
  }

  std::unique_ptr<GameSession> game;
};

TEST_P(DialogLayoutTest, EveryDialogFitsTheWindowAndKeepsItsTextsOnIt) {
  ASSERT_TRUE(game->waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game->frames(5));

  // The review question: three commands, the third on its own button.
  game->onGame([] {
    SaveStore::setBool("windows_store_review_should_ask", true);
    SaveStore::setInt("windows_store_review_counter", 1);
    WindowsTools::getInstance()->askForReview();
  });
  ASSERT_TRUE(game->framesUntil([&] { return modalOf(kScreenVehicleTab) != nullptr; }, 120));
  expectLaidOut("rate", [&] {
    UIMessageBox* box = modalOf(kScreenVehicleTab);
    EXPECT_NE(box ? box->extraButton : nullptr, nullptr) << "the third command has a button";
    return boxParts(box);
  });
  cancelBox(kScreenVehicleTab);

  // The store's purchase question.
  game->onGame([] { WindowsTools::getInstance()->purchase("com.korvane.veltrax.adfree_150000coins"); });
  ASSERT_TRUE(game->framesUntil([&] { return modalOf(kScreenVehicleTab) != nullptr; }, 600));
  expectLaidOut("purchase", [&] { return boxParts(modalOf(kScreenVehicleTab)); });
  cancelBox(kScreenVehicleTab);

  // The menu's EXIT? question.
  game->onGame([&] { tab(kScreenVehicleTab)->keyBackClicked(); });
  expectLaidOut("menu-exit", [&] { return boxParts(modalOf(kScreenVehicleTab)); });
  cancelBox(kScreenVehicleTab);

  // Unlocking a locked vehicle.
  game->onGame([&] {
    auto* vehicles = static_cast<MainMenuSelectCarLayer*>(tab(kScreenVehicleTab));
    for (int i = 1; i < static_cast<int>(carCatalog.size()); ++i) {
      if (carCatalog[i].unlocked) continue;
      vehicles->setSelectedIndex(i);
      break;
    }
  });
  ASSERT_TRUE(game->frames(30));
  game->onGame([&] { static_cast<MainMenuSelectCarLayer*>(tab(kScreenVehicleTab))->chooseCurrentVehicle(); });
  expectLaidOut("vehicle-unlock", [&] { return boxParts(modalOf(kScreenVehicleTab)); });
  cancelBox(kScreenVehicleTab);
  game->onGame([&] { static_cast<MainMenuSelectCarLayer*>(tab(kScreenVehicleTab))->setSelectedIndex(1); });
  ASSERT_TRUE(game->frames(30));

  // The settings pop-up.
  game->onGame([&] { tab(kScreenVehicleTab)->onSettingsButton(nullptr); });
  expectLaidOut("settings", [&] {
    NewSettingsMenu* popup = tab(kScreenVehicleTab)->mSettingsPopup;
    return popup ? DialogParts{popup, popup->background, popup->exitButton} : DialogParts{};
  });
  game->onGame([&] { tab(kScreenVehicleTab)->closePopups(); });

  // An upgrade's purchase question and the booster dialog on the TUNE tab.
  ASSERT_TRUE(showTab(kScreenVehicleTab, kMenuRequestUpgradeTab, kScreenUpgradeTab));
  auto upgradeBox = [&]() -> UIMessageBox* {
    auto* upgrades = static_cast<MainMenuUpgradeCarLayer*>(tab(kScreenUpgradeTab));
    return upgrades && !upgrades->rows.empty() ? upgrades->rows[0]->dialog : nullptr;
  };
  game->onGame([&] { static_cast<MainMenuUpgradeCarLayer*>(tab(kScreenUpgradeTab))->rows[0]->onBuyPressed(nullptr); });
  expectLaidOut("upgrade", [&] { return boxParts(upgradeBox()); });
  game->onGame([&] {
    if (UIMessageBox* box = upgradeBox()) box->onCancel(box->cancelButton);
  });
  ASSERT_TRUE(game->frames(5));
  game->onGame([&] { tab(kScreenUpgradeTab)->openBoosterDialog(nullptr); });
  expectLaidOut("booster", [&] {
    NitroConfirmDialog* dialog = tab(kScreenUpgradeTab)->mBoosterDialog;
    return dialog ? DialogParts{dialog, dialog->panel, dialog->closeButton} : DialogParts{};
  });
  game->onGame([&] {
    if (NitroConfirmDialog* dialog = tab(kScreenUpgradeTab)->mBoosterDialog) dialog->onClose(nullptr);
  });

  // Unlocking a locked stage.
  ASSERT_TRUE(showTab(kScreenUpgradeTab, kMenuRequestStageTab, kScreenStageTab));
  int lockedStage = -1;
  game->onGame([&] {
    for (int i = 1; i < static_cast<int>(stageInfoList.size()) && lockedStage < 0; ++i)
      if (stageInfoList[i] && !stageInfoList[i]->isUnlocked()) lockedStage = i;
    selectedStageIndex = lockedStage;
  });
  ASSERT_GT(lockedStage, 0);
  ASSERT_TRUE(game->frames(30));
  game->onGame([&] { static_cast<MainMenuSelectStageLayer*>(tab(kScreenStageTab))->activateStage(); });
  expectLaidOut("stage-unlock", [&] { return boxParts(modalOf(kScreenStageTab)); });
  cancelBox(kScreenStageTab);

  // In a run: the pause screen and the exit question over it. A run draws
  // its world for the design area only.
  game->onGame([&] { selectedStageIndex = 1; });
  ASSERT_TRUE(game->frames(30));
  game->onGame([&] { tab(kScreenStageTab)->mRequestedMenu = kMenuRequestRace; });
  ASSERT_TRUE(game->framesUntil(veltrax_test::runOnScreen, 600));
  ASSERT_TRUE(game->frames(30));
  game->onGame([] { currentGameLayer->setPaused(true); });
  expectLaidOut(
      "pause",
      [] {
        PauseScreen* pause = currentGameLayer->pauseScreen;
        return pause ? DialogParts{pause, pause->panel, currentGameLayer->closeButton} : DialogParts{};
      },
      false);
  game->onGame([] { currentGameLayer->onExitButton(nullptr); });
  expectLaidOut("exit-to-menu", [] { return boxParts(currentGameLayer->exitDialog); }, false);
}

// The shop's chest dialog in both its forms: the purchase for gems, and the
// way to the gem packs when the gems fall short.
TEST_P(DialogLayoutTest, TheShopsChestDialogFitsInBothForms) {
  ASSERT_TRUE(game->waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game->frames(5));
  game->onGame([&] {
    if (!carCatalog.empty()) carCatalog[0].unlocked = true;  // chests need the garage
    tab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestShop;
  });
  InAppPurchaseMenu* shop = nullptr;
  ASSERT_TRUE(game->framesUntil(
      [&] {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return false;
        shop = dynamic_cast<InAppPurchaseMenu*>(scene->getChildren()->objectAtIndex(0));
        return shop && shop->mTransitionDone;
      },
      600));
  ASSERT_TRUE(game->frames(30));
  ASSERT_FALSE(shop->chestItems.empty()) << "the shop offers chests";
  const struct {
    const char* name;
    int gems;
  } forms[] = {{"chest-purchase", 1000000}, {"chest-need-gems", 0}};
  for (const auto& form : forms) {
    game->onGame([&] {
      totalGems = form.gems;
      shop->onChestSelected(shop->chestItems.back());
    });
    expectLaidOut(form.name, [&] {
      ChestIapConfirmDialog* dialog = shop->openDialog;
      EXPECT_NE(dialog, nullptr) << "the chest dialog opened";
      return dialog ? DialogParts{dialog, dialog->background, dialog->exitButton} : DialogParts{};
    });
    game->onGame([&] {
      if (ChestIapConfirmDialog* dialog = shop->openDialog) dialog->onCloseButton(nullptr);
    });
    ASSERT_TRUE(game->framesUntil([&] { return shop->openDialog == nullptr; }, 60));
  }
}

// Toggling a switch changes its picture, never its place: each switch stays
// in its row, off the buttons below.
class SettingsSwitchTest : public DialogLayoutTest {};

TEST_P(SettingsSwitchTest, SwitchesKeepTheirPlaceWhenToggled) {
  ASSERT_TRUE(game->waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game->frames(5));
  game->onGame([&] { tab(kScreenVehicleTab)->onSettingsButton(nullptr); });
  ASSERT_TRUE(game->frames(kSettleFrames));

  using Toggle = void (NewSettingsMenu::*)(CCObject*);
  struct Switch {
    const char* name;
    MenuItemButton* NewSettingsMenu::*button;
    Toggle toggle;
  };
  const Switch switches[] = {{"MUSIC", &NewSettingsMenu::musicSwitch, &NewSettingsMenu::onMusic},
                             {"SOUNDS", &NewSettingsMenu::soundsSwitch, &NewSettingsMenu::onSounds},
                             {"DRAW DIRT", &NewSettingsMenu::drawDirtSwitch, &NewSettingsMenu::onDrawDirt},
                             {"BACKGROUND SCROLL", &NewSettingsMenu::backgroundScrollSwitch,
                              &NewSettingsMenu::onBackgroundScroll},
                             {"PEDALS", &NewSettingsMenu::pedalsSwitch, &NewSettingsMenu::onPedals}};
  auto rectsOf = [&] {
    std::vector<PixelRect> rects;
    game->onGame([&] {
      NewSettingsMenu* popup = tab(kScreenVehicleTab)->mSettingsPopup;
      for (const Switch& s : switches) rects.push_back(popup ? veltrax_test::drawnRect(popup->*s.button) : PixelRect{});
    });
    return rects;
  };
  const std::vector<PixelRect> before = rectsOf();
  game->keepPicture(game->picture(), "settings-before-toggling");
  game->onGame([&] {
    NewSettingsMenu* popup = tab(kScreenVehicleTab)->mSettingsPopup;
    for (const Switch& s : switches) (popup->*s.toggle)(nullptr);
  });
  ASSERT_TRUE(game->frames(10));
  const std::vector<PixelRect> after = rectsOf();
  game->keepPicture(game->picture(), "settings-after-toggling");
  PixelRect privacy;
  game->onGame([&] { privacy = veltrax_test::drawnRect(tab(kScreenVehicleTab)->mSettingsPopup->privacyPolicyButton); });

  for (std::size_t i = 0; i < std::size(switches); ++i) {
    SCOPED_TRACE(switches[i].name);
    ASSERT_FALSE(before[i].empty());
    EXPECT_NEAR(after[i].left, before[i].left, 1.0);
    EXPECT_NEAR(after[i].right, before[i].right, 1.0);
    EXPECT_NEAR(after[i].bottom, before[i].bottom, 1.0);
    EXPECT_NEAR(after[i].top, before[i].top, 1.0);
    EXPECT_FALSE(veltrax_test::overlaps(after[i], privacy)) << after[i].describe() << " on PRIVACY POLICY";
  }
  // Back as they were, for the tests after this one.
  game->onGame([&] {
    NewSettingsMenu* popup = tab(kScreenVehicleTab)->mSettingsPopup;
    for (const Switch& s : switches) (popup->*s.toggle)(nullptr);
    tab(kScreenVehicleTab)->closePopups();
  });
  ASSERT_TRUE(game->frames(2));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsSwitchTest,
                         testing::Values(DialogCase{800, 480}, DialogCase{1024, 768}, DialogCase{1280, 720},
                                         DialogCase{1920, 1080}, DialogCase{800, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// French and Russian texts run longest; the high-resolution font (above
// 720 pixels) lays them out with a scale of its own.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayoutTest,
                         testing::Values(DialogCase{800, 480}, DialogCase{1024, 768}, DialogCase{1280, 720},
                                         DialogCase{1920, 1080}, DialogCase{800, 800}, DialogCase{800, 480, "french"},
                                         DialogCase{1920, 1080, "french"}, DialogCase{800, 480, "russian"},
                                         DialogCase{1920, 1080, "russian"}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (std::string(info.param.language) == "english" ? "" : std::string("_") + info.param.language);
                         });

}  // namespace
