#include "ScreenWalk.h"

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "AutoplaySession.h"
#include "CaptionBoxes.h"
#include "cocos2d.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetLoader.h"
#include "foundation/BoosterStock.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "gameplay/AchievementChecks.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageCard.h"
#include "garage/GaragePartLibrary.h"
#include "garage/MenuGarageGacha.h"
#include "garage/GarageFiles.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/LanguageSwitch.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuAbout.h"
#include "menus/NewLanguageDialog.h"
#include "menus/NewSettingsMenu.h"
#include "menus/NitroConfirmDialog.h"
#include "platform/HostConfig.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/WindowsTools.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace translation_walk {

namespace {

// Where the lookup hook writes: the walk in progress and its screen.
LanguageWalk* recording = nullptr;
std::string recordingScreen;

void recordLookup(const char* key, int answeredBy, bool namesFile) {
  if (!recording || !key) return;
  auto [entry, fresh] = recording->lookups.try_emplace(key, Lookup{answeredBy, namesFile, recordingScreen});
  // An English answer anywhere is the one worth reporting.
  if (!fresh && answeredBy == 1 && entry->second.answeredBy != 1) entry->second = {answeredBy, namesFile, recordingScreen};
}

constexpr int kSettleLimit = 900;

template <typename Visit>
void forEachNode(CCNode* node, const Visit& visit) {
  if (!node) return;
  visit(node);
  if (CCArray* children = node->getChildren())
    for (unsigned int i = 0; i < children->count(); ++i)
      forEachNode(dynamic_cast<CCNode*>(children->objectAtIndex(i)), visit);
}

// The walk over one language: the session, the record and small helpers.
struct Walker {
  autoplay::Session& session;
  LanguageWalk& out;
  const LanguageInfo& language;

  void frames(int count) {
    for (int i = 0; i < count; ++i) session.stepFrame(false);
  }
  bool framesUntil(const std::function<bool()>& done, int limit = kSettleLimit) {
    for (int i = 0; i < limit && !done(); ++i) session.stepFrame(false);
    return done();
  }
  // Draws the screen as it stands and keeps it as "<what>-<locale>.png".
  void picture(const std::string& what) {
    session.stepFrame(true);
    session.stepFrame(true);
    session.takeScreenshot(what + "-" + language.locale + ".png");
  }
  void fault(const std::string& what) { out.faults.push_back(recordingScreen + ": " + what); }
  void enter(const std::string& screen) {
    recordingScreen = screen;
    out.screensVisited.push_back(screen);
  }

  // The layer of type T in the settled running scene (no transition).
  template <typename T>
  static T* showing() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || dynamic_cast<CCTransitionScene*>(scene) || !scene->getChildren()) return nullptr;
    CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
      if (auto* layer = dynamic_cast<T*>(children->objectAtIndex(i))) return layer;
    return nullptr;
  }
  // The menu screen of type T showing, once its entrance has finished.
  template <typename T = MainMenuLayer>
  T* menuReady(int screenId = 0) {
    auto ready = [screenId] {
      T* menu = showing<T>();
      return menu && menu->mTransitionDone && (screenId == 0 || menu->mScreenId == screenId);
    };
    return framesUntil(ready) ? showing<T>() : nullptr;
  }
  MainMenuSelectCarLayer* vehicleTab() {
    if (!showing<MainMenuSelectCarLayer>()) switchScene(MainMenuSelectCarLayer::scene());
    return menuReady<MainMenuSelectCarLayer>();
  }

  // Notes every menu button of the running scene whose caption was
  // squeezed, and every text that leaves its box.
  void checkCaptions() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    forEachNode(scene, [this](CCNode* node) {
      auto* button = dynamic_cast<MenuItemButton*>(node);
      if (!button || !button->caption || button->captionFit >= kReadableCaptionFit) return;
      const std::string caption = shownText(button->caption);
      for (const SqueezedCaption& known : out.squeezed)
        if (known.caption == caption) return;
      out.squeezed.push_back({recordingScreen, caption, button->captionFit});
    });
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    noteUnfit(textsOutsideTheirBoxes(scene, CCRect(0, 0, win.width, win.height)));
    for (const std::string& text : visibleTexts(scene)) out.shownTexts.try_emplace(text, recordingScreen);
  }
  void noteUnfit(const std::vector<UnfitText>& texts) {
    for (const UnfitText& text : texts) {
      bool known = false;
      for (const UnfitCaption& seen : out.unfit) known = known || (seen.text == text.text && seen.box == text.box);
      if (!known) out.unfit.push_back({recordingScreen, text.text, text.box, text.overflow});
    }
  }
};

// ---- the pop-ups of the VEHICLE tab ----

bool exitPrompt(Walker& w) {
  MainMenuSelectCarLayer* tab = w.vehicleTab();
  if (!tab) return false;
  tab->keyBackClicked();
  w.frames(3);
  const bool shown = tab->mModal != nullptr;
  w.checkCaptions();
  if (shown) tab->keyBackClicked();  // closes it
  return shown;
}

// A locked vehicle chosen with TUNE: the unlock prompt, then (without the
// money) the not-enough prompt behind its buy button; once for a vehicle
// priced in coins, once for one priced in gems.
bool unlockPrompts(Walker& w) {
  MainMenuSelectCarLayer* tab = w.vehicleTab();
  if (!tab) return false;
  const int jeepItem = tab->selectedIndex;
  bool shown = true;
  for (int currency : {0, 1}) {
    auto lockedInCurrency = [currency] {
      const CarInfo& car = carCatalog[selectedCarIndex];
      return !car.unlocked && car.currency == currency;
    };
    for (int item = 0; item < tab->itemCount && !lockedInCurrency(); ++item) tab->setSelectedIndex(item);
    if (!lockedInCurrency()) return false;
    w.frames(60);  // the carousel comes to rest on it
    totalCoins = 0;
    totalGems = 0;
    tab->onUpgradeTab(nullptr);
    auto boxShown = [tab](int tag) { return tab->mModal && tab->mModal->getTag() == tag; };
    shown = w.framesUntil([&] { return boxShown(MainMenuSelectCarLayer::kUnlockPromptTag); }) && shown;
    w.checkCaptions();
    // The vehicle's description is among the longest texts a box shows.
    if (currency == 0) w.picture("unlock-prompt");
    tab->chooseCurrentVehicle();
    w.frames(3);
    shown = boxShown(MainMenuSelectCarLayer::kNotEnoughPromptTag) && shown;
    w.checkCaptions();
    if (tab->mModal) tab->keyBackClicked();
    tab->selectionLocked = false;
    tab->setTouchEnabled(true);
  }
  tab->setSelectedIndex(jeepItem);
  w.frames(2);
  return shown;
}

// The store's grants tell the player in a message box.
bool purchaseMessages(Walker& w) {
  (void)w;
  if (!appDelegate) return false;
  WindowsTools* tools = WindowsTools::getInstance();
  tools->addPendingCoins(5000);
  appDelegate->showPurchaseRewardMessage();
  tools->addPendingGems(50);
  appDelegate->showPurchaseRewardMessage();
  return true;
}

// The booster dialog over the tab, with its video offer: short of gems
// (GET GEMS, the missing gems named), then at the limit of boosters held.
bool boosterDialog(Walker& w) {
  MainMenuSelectCarLayer* tab = w.vehicleTab();
  if (!tab) return false;
  const int savedCount = boosterCount();
  const int savedGems = totalGems;
  const int savedAdsAllowed = adsAllowed;
  WindowsTools::getInstance()->setVideoSource({[] { return true; }, [](int, bool) {}});
  adsAllowed = 1;
  totalGems = 0;
  SaveStore::setInt(kBoosterCountKey, 0);
  tab->openBoosterDialog(nullptr);
  NitroConfirmDialog* dialog = tab->mBoosterDialog;
  if (dialog) {
    w.frames(40);
    dialog->onBuy(nullptr);  // buying anyway names the missing gems
    w.checkCaptions();
    w.picture("booster-dialog");
    SaveStore::setInt(kBoosterCountKey, kMaxBoostersHeld);
    dialog->refresh();
    w.frames(2);
    w.checkCaptions();
    dialog->onClose(nullptr);
  }
  WindowsTools::getInstance()->setVideoSource({});
  adsAllowed = savedAdsAllowed;
  totalGems = savedGems;
  SaveStore::setInt(kBoosterCountKey, savedCount);
  w.frames(2);
  return dialog && !tab->mBoosterDialog;
}

// The chest screen of a shown chest: its cards as coins (every part holds
// all it can use), the "+coins" splash of the first, the grid with DONE, and
// the upgrade badge of a card that pays a level. The parts are put back.
bool chestScreen(Walker& w, MainMenuLayer* opener) {
  auto* chest = dynamic_cast<MenuGarageGacha*>(opener->mChestPopup);
  if (!chest) return false;
  w.frames(10);
  chest->keyBackClicked();  // opens it
  w.frames(50);             // spun in, its coin pile shown
  w.checkCaptions();
  w.picture("chest-surplus-card");
  chest->keyBackClicked();  // collects it: the coins' splash
  w.frames(10);
  w.checkCaptions();
  for (int guard = 0; guard < 40 && !chest->gridShown; ++guard) {
    w.frames(50);
    if (chest->currentCard) chest->keyBackClicked();
  }
  w.frames(10);
  w.checkCaptions();
  w.picture("chest-grid");
  const bool laidOut = chest->gridShown;
  if (LibPart* part = chest->draws.empty() ? nullptr : chest->draws.front().part) {
    part->cards = part->getCardsForNextLevel();
    part->level = 0;
    GachaCard draw;
    draw.part = part;
    draw.cardsBefore = part->cards - 1;
    chest->showCard(draw);
    w.frames(40);
    w.checkCaptions();
    w.picture("chest-upgrade-badge");
  }
  chest->keyBackClicked();  // DONE
  w.frames(5);
  return laidOut && !opener->mChestPopup;
}

// A gift chest on an unlocked vehicle once the garage is open, and a tap on
// it opens its chest screen. The catalogue's flags and the parts' cards are
// put back.
bool giftChest(Walker& w) {
  MainMenuSelectCarLayer* tab = w.vehicleTab();
  constexpr int entry = 2;
  if (!tab || static_cast<int>(carCatalog.size()) <= entry) return false;
  const bool garageOpen = carCatalog[0].unlocked;
  const bool unlocked = carCatalog[entry].unlocked;
  const bool consumed = carCatalog[entry].chestConsumed;
  carCatalog[0].unlocked = true;
  carCatalog[entry].unlocked = true;
  carCatalog[entry].chestConsumed = false;
  std::vector<std::pair<LibPart*, std::pair<int, int>>> held;
  for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts()) {
    held.push_back({part.get(), {part->cards, part->level}});
    part->cards = 100000;
  }
  tab->refreshVehicleItems();
  const int before = tab->selectedIndex;
  tab->setSelectedIndex(entry + tab->racePromo.promoSlots);
  w.frames(40);
  bool shown = tab->items[tab->selectedIndex].giftChest != nullptr;
  w.picture("gift-chest");
  tab->openGiftChest(nullptr);
  shown = chestScreen(w, tab) && shown;
  for (const auto& [part, state] : held) {
    part->cards = state.first;
    part->level = state.second;
  }
  carCatalog[0].unlocked = garageOpen;
  carCatalog[entry].unlocked = unlocked;
  carCatalog[entry].chestConsumed = consumed;
  carCatalog[entry].save();
  tab->setSelectedIndex(before);
  w.frames(20);
  return shown;
}

struct Step {
  const char* screen;
  bool (*visit)(Walker&);
};

const Step kVehicleTabPopups[] = {
    {"VEHICLE tab: exit prompt", exitPrompt},
    {"VEHICLE tab: unlock and not-enough prompts", unlockPrompts},
    {"purchase messages", purchaseMessages},
    {"booster dialog", boosterDialog},
    {"VEHICLE tab: gift chest and its chest screen", giftChest},
};

// ---- a run ----

bool awardPopups(Walker& w) {
  GameLayer* run = currentGameLayer;
  if (!run) return false;
  run->awardFlip();
  run->awardBackFlip();
  run->awardLoop();
  run->awardNeckFlip();
  run->showSecretFound();
  run->awardPresentDelivered();
  run->showJumpDistance(57.0f);
  w.frames(20);  // past their pop-in: they hold now
  w.checkCaptions();
  return true;
}

bool pauseScreen(Walker& w) {
  GameLayer* run = currentGameLayer;
  if (!run) return false;
  run->setPaused(true);
  w.frames(3);
  w.checkCaptions();
  return run->isPaused();
}

bool runExitPrompt(Walker& w) {
  GameLayer* run = currentGameLayer;
  if (!run) return false;
  run->onExitButton(nullptr);
  w.frames(3);
  const bool shown = run->exitDialog != nullptr;
  w.checkCaptions();
  if (run->exitDialog) {
    run->exitDialog->removeFromParentAndCleanup(true);
    run->onExitCancelled(nullptr);
  }
  run->setPaused(false);
  w.frames(2);
  return shown && !run->isPaused();
}

// The tank runs dry: the result counts up to its continue prompt, with a
// new record or without one (the distance line differs).
bool resultScreen(Walker& w, bool newBest, const char* picture) {
  GameLayer* run = currentGameLayer;
  if (!run) return false;
  run->outOfFuel = true;
  run->newBest = newBest;
  run->showResult();
  const bool prompted = w.framesUntil([run] { return run->continuePromptShown; });
  w.frames(30);  // the prompt's pop-in has settled
  w.checkCaptions();
  // The result's texts stand beside the picture, not under it.
  w.noteUnfit(textsUnder(run->resultContainer, run->shareButton, "the share picture's edge"));
  if (picture) w.picture(picture);
  // The prompt is chosen; back on a desktop, confirm leaves the run for the
  // menus, as a player would.
  platform::removeHostValue("device_family");
  w.session.pressKey(kVirtualKeyEnter, true);
  w.frames(1);
  w.session.pressKey(kVirtualKeyEnter, false);
  const bool left = w.framesUntil([] { return currentGameLayer == nullptr && Walker::showing<MainMenuLayer>(); });
  return prompted && left;
}
bool resultWithRecord(Walker& w) { return resultScreen(w, true, "result"); }

// The picture on the share button holds the run's numbers and the stage's
// name, of any stage and of the daily challenge, with the record line and
// with the numbers of a run full of tricks, on screen and as shared; the
// button's frame hides the picture's outer edge.
constexpr float kResultCardPoints = 512.0f / 1.4f;
constexpr float kResultCardFrame = 9.0f;

bool resultCards(Walker& w) {
  GameLayer* run = currentGameLayer;
  if (!run || stageInfoList.empty()) return false;
  const int stage = selectedStageIndex;
  const bool challenge = run->challengeRun;
  const int distance = run->distance;
  run->distance = 12345;
  run->longestJump = 123.0f;
  run->airTimeCount = run->flipCount = run->backFlipCount = run->neckFlipCount = run->boostersUsed = 99;
  const CCSize visible(kResultCardPoints - 2 * kResultCardFrame, kResultCardPoints - 2 * kResultCardFrame);
  for (std::size_t index = 0; index < stageInfoList.size(); ++index) {
    StageInfo* info = stageInfoList[index].get();
    const int best = info->bestDistance;
    info->bestDistance = 99999;  // the record line shows
    selectedStageIndex = static_cast<int>(index);
    run->challengeRun = index == 0;
    for (bool forShare : {false, true}) {
      CCNode* panel = run->createResultPanel(forShare);
      // The frame's window, as the picture's own area.
      panel->setPosition(panel->getPosition() - CCPoint(kResultCardFrame, kResultCardFrame));
      w.noteUnfit(textsOutsidePicture(panel, visible));
    }
    info->bestDistance = best;
  }
  selectedStageIndex = stage;
  run->challengeRun = challenge;
  run->distance = distance;
  return true;
}
bool resultWithoutRecord(Walker& w) { return resultScreen(w, false, nullptr); }

const Step kRunSteps[] = {
    {"run: result cards of every stage", resultCards},
    {"run: award pop-ups", awardPopups},
    {"run: pause screen", pauseScreen},
    {"run: exit prompt", runExitPrompt},
    {"run: result screen with a record", resultWithRecord},
};

// On a touch screen the result asks for a touch.
const Step kTouchRunSteps[] = {
    {"run on a touch screen: result screen without a record", resultWithoutRecord},
};
// Not walked yet: the daily challenge run (no challenge stage can be built
// yet, a run asked for on it drives CountrySide).

template <std::size_t N>
bool walkRunSteps(Walker& w, const Step (&steps)[N]) {
  auto runShowing = [] {
    return currentGameLayer && currentGameLayer->entered &&
           !dynamic_cast<CCTransitionScene*>(CCDirector::sharedDirector()->getRunningScene());
  };
  if (!w.framesUntil(runShowing)) return false;
  w.frames(30);
  for (const Step& step : steps) {
    w.enter(step.screen);
    if (!step.visit(w)) w.fault("not reached");
  }
  return true;
}

bool walkRun(Walker& w, int) { return walkRunSteps(w, kRunSteps); }

bool walkTouchRun(Walker& w, int) {
  const bool walked = walkRunSteps(w, kTouchRunSteps);
  platform::removeHostValue("device_family");
  return walked;
}
void onATouchScreen() { platform::setHostValue("device_family", std::string("Windows.Mobile")); }

// ---- the request table ----

bool menuScreen(Walker& w, int screenId) {
  MainMenuLayer* menu = w.menuReady(screenId);
  w.frames(10);
  w.checkCaptions();
  return menu != nullptr;
}

// The STAGE tab, then with the daily challenge in its middle (its panel's
// texts show only there).
bool stageTab(Walker& w, int screenId) {
  if (!menuScreen(w, screenId)) return false;
  const int stage = selectedStageIndex;
  selectedStageIndex = 0;
  w.frames(60);
  w.checkCaptions();
  w.picture("stage-tab-challenge");
  selectedStageIndex = stage;
  w.frames(60);
  return true;
}

// The shop and its boxes: the list (bundle row and garage pack included),
// the garage-locked box and its gem shortage, and the chest dialog in both
// its forms. Gems and the garage's lock are put back afterwards.
bool walkShop(Walker& w, int screenId) {
  auto* shop = dynamic_cast<InAppPurchaseMenu*>(w.menuReady(screenId));
  if (!shop || shop->chestItems.size() != 3 || carCatalog.empty()) return false;
  w.frames(10);
  w.checkCaptions();
  w.picture("shop");
  const int gems = totalGems;
  const bool garageOpen = carCatalog[0].unlocked;
  ChestItem* container = shop->chestItems[2];

  carCatalog[0].unlocked = false;
  shop->onChestSelected(container);
  w.frames(3);
  auto* locked = dynamic_cast<UIMessageBox*>(shop->mModal);
  w.checkCaptions();
  if (locked) locked->onCancel(locked->cancelButton);
  totalGems = 0;
  shop->onUnlockGarage(nullptr);
  w.frames(3);
  const bool shortage = shop->mModal != nullptr;
  w.checkCaptions();
  shop->closePopups();

  carCatalog[0].unlocked = true;
  bool dialogs = true;
  for (int balance : {0, container->gemPrice}) {
    totalGems = balance;
    shop->onChestSelected(container);
    w.frames(3);
    dialogs = dialogs && shop->openDialog != nullptr;
    w.checkCaptions();
    if (balance == 0) w.picture("shop-chest-dialog");
    if (shop->openDialog) shop->openDialog->onCloseButton(nullptr);
  }
  carCatalog[0].unlocked = garageOpen;
  totalGems = gems;
  w.frames(2);
  return locked && shortage && dialogs;
}

// The garage main screen, its name dialog, the chassis chooser, the slot's
// unlock box with and without the coins, and both reset boxes.
bool walkGarage(Walker& w, int screenId) {
  auto* garage = dynamic_cast<MenuGarageMain*>(w.menuReady(screenId));
  if (!garage || garage->views.size() < 2) return false;
  w.frames(10);
  w.checkCaptions();
  w.picture("garage");
  garage->selectedSlot = 0;
  garage->onEditName(nullptr);
  w.frames(3);
  bool opened = garage->nameDialog != nullptr;
  w.checkCaptions();
  w.picture("garage-name-dialog");
  garage->onCarNameCancelled();
  garage->openChassisDialog();
  w.frames(3);
  opened = opened && garage->chassisDialog != nullptr;
  w.checkCaptions();
  garage->onChassisDialogClosed();
  const int coins = totalCoins;
  for (int balance : {0, MenuGarageMain::nextSlotPrice()}) {
    totalCoins = balance;
    garage->promptUnlockSlot();
    w.frames(3);
    opened = opened && garage->mModal != nullptr;
    w.checkCaptions();
    garage->closeMessageBox();
  }
  totalCoins = coins;
  garage->onDeleteSlot(nullptr);
  w.frames(3);
  opened = opened && garage->mModal != nullptr;
  w.checkCaptions();
  garage->closeMessageBox();
  garage->promptFatalReset();
  w.frames(3);
  opened = opened && garage->mModal != nullptr;
  w.checkCaptions();
  garage->closeMessageBox();
  w.frames(2);
  return opened;
}

// The workshop with its catalogue, the part panel in both modes, the tune
// dialog, a card and its boxes: the upgrade prompt (missing coins) from the
// panel and from the tune dialog, need more parts, ERROR.
bool walkWorkshop(Walker& w, int screenId) {
  auto* workshop = dynamic_cast<MenuGarageWorkshop*>(w.menuReady(screenId));
  if (!workshop || !workshop->benchCar || !workshop->partPanel) return false;
  w.frames(10);
  w.checkCaptions();
  w.picture("workshop");
  GaragePart* engine = workshop->benchCar->getEngine();
  if (!engine) return false;
  workshop->onPartSelected(engine);
  w.frames(3);
  bool opened = workshop->partPanel->isVisible();
  w.checkCaptions();
  w.picture("workshop-panel");
  workshop->partPanel->setEquipMode(true);
  w.frames(3);
  w.checkCaptions();
  workshop->partPanel->setEquipMode(false);
  // The upgrade prompt ("UPGRADE %s? ", the missing-coins offer) as the
  // player meets it: the panel's and the tune dialog's upgrade button
  // pressed without the coins.
  const int coins = totalCoins;
  totalCoins = 0;
  workshop->partPanel->onUpgradeButton();
  w.frames(3);
  opened = opened && workshop->mModal != nullptr;
  w.checkCaptions();
  w.picture("workshop-upgrade-prompt");
  workshop->closeMessageBox();
  workshop->onTunePart(engine);
  w.frames(3);
  opened = opened && workshop->tuneDialog != nullptr;
  w.checkCaptions();
  w.picture("workshop-tune");
  if (workshop->tuneDialog) workshop->tuneDialog->onUpgrade();
  w.frames(3);
  opened = opened && workshop->mModal != nullptr;
  w.checkCaptions();
  workshop->keyBackClicked();
  totalCoins = coins;
  workshop->onTuneClosed();
  workshop->onShowCardInfo(engine);
  w.frames(3);
  opened = opened && workshop->cardPopup != nullptr;
  w.checkCaptions();
  workshop->keyBackClicked();
  workshop->showNeedMoreParts();
  w.frames(3);
  opened = opened && workshop->mModal != nullptr;
  w.checkCaptions();
  w.picture("workshop-need-parts");
  workshop->closeMessageBox();
  // A car whose file was emptied: the ERROR box.
  const std::string name = workshop->benchCar->getName();
  workshop->benchCar->setName("GARAGE_CAR_WALK_EMPTY");
  std::ofstream(makeWritablePath("GARAGE_CAR_WALK_EMPTY"), std::ios::binary) << "";
  workshop->onStart(nullptr);
  workshop->benchCar->setName(name);
  removeFile("GARAGE_CAR_WALK_EMPTY");
  w.frames(3);
  opened = opened && workshop->mModal != nullptr;
  w.checkCaptions();
  workshop->closeMessageBox();
  workshop->mRequestedMenu = kMenuRequestNone;
  w.frames(2);
  return opened;
}

// Every request a menu screen can make. One that opens no screen yet says
// why; when it starts to open one, the walk fails until it is walked here.
struct RequestVisit {
  int request;
  int screenId;  // of the menu screen it opens
  const char* screen;
  const char* unreachable;
  bool (*visit)(Walker&, int screenId);
  void (*prepare)() = nullptr;  // the selections the request is made with
};

const RequestVisit kRequests[] = {
    {kMenuRequestStageTab, kScreenStageTab, "STAGE tab", nullptr, stageTab},
    {kMenuRequestUpgradeTab, kScreenUpgradeTab, "TUNE tab", nullptr, menuScreen},
    {kMenuRequestVehicleTab, kScreenVehicleTab, "VEHICLE tab (from the STAGE tab)", nullptr, menuScreen},
    {kMenuRequestRace, 0, "run", nullptr, walkRun},
    {kMenuRequestRace, 0, "run on a touch screen", nullptr, walkTouchRun, onATouchScreen},
    {kMenuRequestShop, kScreenShop, "shop", nullptr, walkShop},
    {kMenuRequestLanguage, kScreenLanguage, "language menu", nullptr, menuScreen},
    {kMenuRequestMore, kScreenMore, "more menu", nullptr, menuScreen},
    {kMenuRequestGarage, kScreenGarage, "garage", nullptr, walkGarage},
    {kMenuRequestWorkbench, kScreenWorkbench, "workbench", nullptr, walkWorkshop},
};

void visitRequest(Walker& w, const RequestVisit& visit) {
  w.enter(visit.screen);
  MainMenuLayer* from = w.vehicleTab();
  // A tab asking for itself stays: the VEHICLE tab is asked for from the STAGE tab.
  if (from && from->mScreenId == visit.request) {
    from->mRequestedMenu = kMenuRequestStageTab;
    from->runRequestedMenu();
    from = w.menuReady(kScreenStageTab);
  }
  if (!from) {
    w.fault("no menu screen to ask from");
    return;
  }
  if (visit.prepare) visit.prepare();
  from->mRequestedMenu = visit.request;
  const bool opened = from->runRequestedMenu();
  if (opened && visit.unreachable) {
    w.fault("opens a screen now: walk it (and drop its reason)");
  } else if (!opened && !visit.unreachable) {
    w.fault("the request opened no screen");
  } else if (opened && !visit.visit(w, visit.screenId)) {
    w.fault("not reached");
  }
}

// ---- what the title bar's buttons open ----

bool openSettings(Walker& w, MainMenuSelectCarLayer* tab) {
  tab->onSettingsButton(nullptr);
  w.frames(3);
  if (!tab->mSettingsPopup) return false;
  w.checkCaptions();
  // Its language dialog, closed again.
  tab->mSettingsPopup->onLanguage(nullptr);
  w.frames(3);
  NewLanguageDialog* dialog = tab->mSettingsPopup->languageDialog;
  if (!dialog) return false;
  w.checkCaptions();
  dialog->onClose(nullptr);
  w.frames(2);
  tab->onSettingsButton(nullptr);  // closes it
  w.frames(2);
  return true;
}

// The settings' ABOUT: the credits and the BACK button.
bool openAbout(Walker& w, MainMenuSelectCarLayer* tab) {
  tab->onSettingsButton(nullptr);
  w.frames(3);
  if (!tab->mSettingsPopup) return false;
  tab->mSettingsPopup->onAbout(nullptr);
  MenuAbout* about = w.menuReady<MenuAbout>();
  if (!about) return false;
  w.frames(10);
  w.checkCaptions();
  w.picture("about");
  return true;  // the next visit goes back to the VEHICLE tab
}

bool openAchievements(Walker& w, MainMenuSelectCarLayer* tab) {
  CCScene* before = CCDirector::sharedDirector()->getRunningScene();
  tab->onScoresButton(nullptr);
  w.frames(30);
  if (CCDirector::sharedDirector()->getRunningScene() == before) return false;
  w.checkCaptions();
  return true;  // the next visit goes back to the VEHICLE tab
}

// The pop-ups and screens of the title bar, outside the request table; one
// that opens nothing yet says why, as in the request table.
struct TitleBarVisit {
  const char* screen;
  const char* unreachable;
  bool (*open)(Walker&, MainMenuSelectCarLayer* tab);  // true when something opened
};

const TitleBarVisit kTitleBar[] = {
    {"settings pop-up", nullptr, openSettings},
    {"about screen", nullptr, openAbout},
    {"achievements", nullptr, openAchievements},
};

void visitTitleBar(Walker& w, const TitleBarVisit& visit) {
  w.enter(visit.screen);
  MainMenuSelectCarLayer* tab = w.vehicleTab();
  if (!tab) {
    w.fault("no VEHICLE tab to open it from");
    return;
  }
  const bool opened = visit.open(w, tab);
  if (opened && visit.unreachable) w.fault("opens now: walk it (and drop its reason)");
  if (!opened && !visit.unreachable) w.fault("opened nothing");
}

// Starts the game over in the language: the game's own language switch
// builds every table of texts in it, then the loading screen leads to the
// VEHICLE tab.
bool startOver(Walker& w) {
  w.enter("start-up and loading screen");
  releaseMenuScenes();
  CCDirector::sharedDirector()->replaceScene(CCScene::create());
  w.frames(2);
  Localization::setLookupRecorder(recordLookup);
  switchLanguage(w.language.id);
  CCScene* scene = CCScene::create();
  if (AssetLoader* loader = AssetLoader::create()) scene->addChild(loader);
  CCDirector::sharedDirector()->replaceScene(scene);
  w.frames(2);
  w.enter("VEHICLE tab");
  return w.framesUntil([] { return Walker::showing<MainMenuSelectCarLayer>() != nullptr; });
}

void pictureOfVehicleTab(Walker& w) {
  w.menuReady();
  w.frames(40);  // the tab bar's rise and the carousel settle
  w.checkCaptions();
  w.picture("vehicle-tab");
}

autoplay::Options walkOptions(const std::string& picturesDir) {
  autoplay::Options options;
  options.draw = autoplay::DrawMode::never;
  options.screenshotDir = picturesDir;
  return options;
}

}  // namespace

ScreenWalk::ScreenWalk(const std::string& picturesDir)
    : m_session(std::make_unique<autoplay::Session>(walkOptions(picturesDir))) {}

ScreenWalk::~ScreenWalk() {
  Localization::setLookupRecorder(nullptr);
  recording = nullptr;
}

bool ScreenWalk::ok() const { return m_session->ok(); }
std::string ScreenWalk::error() const { return m_session->error(); }

LanguageWalk ScreenWalk::walk(const LanguageInfo& language) {
  LanguageWalk out;
  if (!ok()) return out;
  recording = &out;
  Walker w{*m_session, out, language};

  if (startOver(w)) {
    pictureOfVehicleTab(w);
    for (const Step& step : kVehicleTabPopups) {
      w.enter(step.screen);
      if (!step.visit(w)) w.fault("not reached");
    }
    for (const RequestVisit& visit : kRequests) visitRequest(w, visit);
    for (const TitleBarVisit& visit : kTitleBar) visitTitleBar(w, visit);
  } else {
    w.fault("the loading screen did not lead to the VEHICLE tab");
  }

  Localization::setLookupRecorder(nullptr);
  recording = nullptr;
  return out;
}

}  // namespace translation_walk
