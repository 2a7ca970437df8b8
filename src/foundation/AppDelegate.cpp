/*
 * Carries the game from launch to shutdown. The constructor registers the object as the running
 * services and installs hooks; launch then loads saved data, builds the catalogs and starts a
 * scene with the asset loader. Frame callbacks advance the sound timers, the texture purge and the
 * current run, while the background and foreground callbacks save progress and stop or restart
 * animation and sound. Purchases and rewards gathered by WindowsTools are added to the player's
 * totals in one pass that saves before it reports them fulfilled.
 */
#include "foundation/AppDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "foundation/AssetLoader.h"
#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/HostBridge.h"
#include "foundation/HostServices.h"
#include "foundation/LoadTask.h"
#include "foundation/Localization.h"
#include "foundation/NumberFormat.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/ShaderPrograms.h"
#include "foundation/Toaster.h"
#include "gameplay/AchievementChecks.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/AchievementToaster.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GarageMenuHooks.h"
#include "garage/GarageScreenHooks.h"
#include "garage/GarageWorkshop.h"
#include "menus/HostDialogs.h"
#include "menus/IapPackInfo.h"
#include "menus/MenuScreenHooks.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/PlatformHostServices.h"
#include "winrt/StoreTransactions.h"
#include "winrt/WindowsTools.h"
#include "world/CreateStage.h"
#include "world/RunDrawingWarmUp.h"
#include "world/StageInfo.h"
#include "world/WorldDrawDescriptions.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;

AppDelegate* appDelegate = nullptr;

namespace {

constexpr int kKillSwitchValue = 666;
constexpr int kKillSwitchExitStatus = 3;

// Only marks the work: the run's layer has to rebuild its own GL objects when it sees the flags.
void flagRunToRestoreGL() {
  if (!currentGameLayer) return;
  currentGameLayer->restoreRenderTexture = true;
  currentGameLayer->restoreGLBuffers = true;
}

}  // namespace

AppDelegate::AppDelegate()
    : remoteInt([](const std::string& key, int defaultValue) { return remoteSettingInt(key, defaultValue); }),
      remoteString([](const std::string& key, const std::string& defaultValue) {
        return remoteSettingString(key, defaultValue);
      }),
      exitProcess([](int status) { std::exit(status); }) {
  appDelegate = this;
  installHostServices(platformHostServices());
  // Facts start from their defaults because applyDesignResolution writes the tier and label scale
  // only for tall displays and otherwise leaves them as they are.
  displayFacts() = DisplayFacts{};
  setAppServices(this);
  returnLargeBlocksPromptly();
  // The screens the loader and the run lead to; installed here, not at
  // launch, so a test's application object has them too.
  installMenuScreenHooks();
  installGarageScreenHooks();
  // The loader's wait has the code for the first run's drawing made.
  AssetLoader::setWaitWork(warmUpRunDrawing);
}

AppDelegate::~AppDelegate() {
  // A newer application object may have taken over the pointer, and then it must stay. The
  // services below follow the same rule.
  if (appDelegate == this) appDelegate = nullptr;
  if (appServices() == this) {
    setAppServices(nullptr);
    displayFacts() = DisplayFacts{};
  }
  releasePreloadedResources();
  for (CCGLProgram* program : shaderPrograms) program->release();
  shaderPrograms.clear();
  clearStageInfoList();
  // Deleting null does nothing, so neither engine needs a check in case launch never made it.
  delete ChallengeEngine::instance;
  delete GarageGachaEngine::instance;
  if (achievementToaster) {
    achievementToaster->release();
    achievementToaster = nullptr;
  }
  // Start-up made these on first use and nothing else owns them.
  TerrainBlockProvider::destroyInstance();
  JsonObjectParser::destroyInstance();
}

// The design height is fixed at 480 and the width follows the frame's aspect, held between 4:3 and
// 16:9. An 800 by 480 frame gives 800 by 480; a 2560 by 1080 frame is wider than 16:9, so it gets
// about 853 by 480 and show-all scaling leaves bars at the sides.
void AppDelegate::applyDesignResolution(float frameWidth, float frameHeight, double displayScale) {
  // Keeps the division below from meeting a zero or negative height.
  if (frameHeight <= 0) frameHeight = 1;
  const float aspect = clampf(frameWidth / frameHeight, 4.0f / 3.0f, 16.0f / 9.0f);
  if (CCEGLView* view = CCEGLView::sharedOpenGLView())
    view->setDesignResolutionSize(aspect * 480.0f, 480.0f, kResolutionShowAll);

  // Adding 0.5 before floor rounds to the nearest pixel. A frame 540 high at scale 1.5 gives 810
  // and takes the upper tier; 480 at 1.5 gives exactly 720 and does not.
  const double scaledHeight = std::floor(displayScale * frameHeight + 0.5);
  const double scaledLong = std::floor(displayScale * std::max(frameWidth, frameHeight) + 0.5);
  DisplayFacts& facts = displayFacts();
  if (scaledHeight > 720) {
    facts.resolutionTier = 2;
    facts.labelScale = 0.45f;
  }
  facts.screenLongSide = static_cast<int>(scaledLong);
}

bool AppDelegate::applicationDidFinishLaunching() {
  CCFileUtils::sharedFileUtils()->setPopupNotify(false);
  CCDirector* director = CCDirector::sharedDirector();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  director->setOpenGLView(view);
  Localization::registerLanguages();
  describeWorldDrawing();

  const CCSize frame = view ? view->getFrameSize() : CCSize(800, 480);
  applyDesignResolution(frame.width, frame.height, hostDisplayScale());
  director->setAnimationInterval(1.0 / 60.0);

  SaveData::load();
  CarCatalog::build();
  buildStageInfoList();
  buildAchievements();
  installRunAchievementReporter();
  // An engine that already exists is kept, so its state is not replaced.
  if (!GarageGachaEngine::instance) (new GarageGachaEngine())->init();
  installGarageMenuHooks();
  // A save killed between a car file and the index leaves a car unlisted:
  // the slots are read and mended before anything can take its name.
  garageCarStore()->loadCarList();
  registerIapCatalog();
  installHostDialogPresenters();
  // Passing remoteInt itself means a replaced setting source reaches this price too.
  boosterPriceGems = readRemoteAmount(kBoosterPrice, remoteInt);
  if (!ChallengeEngine::instance) new ChallengeEngine();
  registerChallengeStageMaker(&ChallengeEngine::makeChallengeStage);

  // An absent setting reads as 0 and does not match. The check comes before shaders, banners and
  // the first scene, so a stopped build shows none of them.
  if (remoteInt("kv_value", 0) == kKillSwitchValue) {
    // The remote switch stops this build from running; that is not a success.
    CCLogError("The game has been switched off remotely (kv_value 666); exiting");
    // exitProcess can be replaced by a function that returns, so the return below is needed to
    // keep launch from going on.
    exitProcess(kKillSwitchExitStatus);
    return true;
  }

  // Must precede the banner check below, or a console would be shown banners at launch.
  if (getDeviceFamily() == kDeviceFamilyConsole) adFreeFlag = true;
  adsAllowed = 1;
  registerGameShaders(shaderPrograms);
  if (!adFreeFlag) showBanners();

  CCScene* scene = CCScene::create();
  if (AssetLoader* loader = AssetLoader::create()) scene->addChild(loader);
  director->runWithScene(scene);

  WindowsTools::getInstance()->shareText(false);
  autoSignIn = true;
  SaveFile::load();
  if (musicEnabled) {
    setMusic(1, "", 0.5f);
  } else {
    // The mode starts at 0, so unless something has already started music this call returns at
    // once.
    setMusic(0, "", 0.0f);
  }
  return true;
}

// The run is paused and the general save written first, so the early return for a missing scene
// skips only the garage part.
void AppDelegate::applicationDidEnterBackground() {
  if (currentGameLayer) currentGameLayer->setPaused(true);
  CCDirector::sharedDirector()->stopAnimation();
  SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
  SimpleAudioEngine::sharedEngine()->pauseAllEffects();
  SaveFile::save();

  CCScene* running = CCDirector::sharedDirector()->getRunningScene();
  if (!running) return;
  // The cast gives null both for a missing child and for a node of another type under the same
  // tag.
  auto* workshop = dynamic_cast<MenuGarageWorkshop*>(running->getChildByTag(MenuGarageWorkshop::kNodeTag));
  if (workshop && workshop->benchCar) {
    // Work on the bench car is stored now because a suspended app may be ended without another
    // callback.
    saveGarageCarToSlot(garageCarStore(), workshop->benchCar);
    setGarageCarSelection(workshop->benchCar->getName());
  }
}

// Animation and sound restart here, but a run paused on the way to the background is left paused.
void AppDelegate::applicationWillEnterForeground() {
  CCDirector::sharedDirector()->startAnimation();
  // A rewarded video keeps the sound to itself until it ends.
  if (!isRewardedVideoShowing()) {
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    SimpleAudioEngine::sharedEngine()->resumeAllEffects();
  }
  flagRunToRestoreGL();
}

void AppDelegate::applicationFrameUpdate(double dt) {
  musicTimer = static_cast<float>(musicTimer + dt);
  // Growth stops at the first value of 0.25 or more, so gaps asked of takeCrackSoundTurn should
  // not exceed 0.25; a longer one might never be reached.
  if (crackSoundTimer < 0.25f) crackSoundTimer = static_cast<float>(crackSoundTimer + dt);
  texturePurgeTimer += dt;
  // During a run the timer keeps growing, so the purge follows right after it.
  if (texturePurgeTimer > 1.0 && !currentGameLayer) {
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    texturePurgeTimer = 0.0;
  }
  textureParking.frameUpdate(CCDirector::sharedDirector()->getRunningScene());
  if (currentGameLayer) {
    if (GameContentLayer* content = currentGameLayer->getContentLayer())
      content->stepWorld(false, static_cast<float>(dt));
  }
}

void AppDelegate::applicationLateFrameUpdate(double) {}

void AppDelegate::applicationDidRecreateGLContext() {
  // Compiled programs are lost with the old GL context, so the shader tasks run again before the
  // run is told to restore its own objects.
  for (LoadTask* task : shaderTaskList) task->run();
  flagRunToRestoreGL();
}

// Only the mode is compared. Going from one caller's file to another, both mode 2, therefore needs
// a different mode in between.
void AppDelegate::setMusic(int mode, const std::string& file, float volume) {
  if (mode == musicMode) return;
  musicMode = mode;
  musicTimer = 0.0f;
  SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
  // The old track stops without releasing its data; the silent branch below stops again with true
  // to release it.
  audio->stopBackgroundMusic(false);
  if (mode == 1 || mode == 2) {
    audio->playBackgroundMusic(mode == 1 ? "audio/bgmusic00.ogg" : file.c_str(), true);
    audio->setBackgroundMusicVolume(volume);
    musicVolume = volume;
  } else {
    audio->stopBackgroundMusic(true);
    audio->setBackgroundMusicVolume(0.0f);
    musicVolume = 0.0f;
  }
}

bool AppDelegate::takeCrackSoundTurn(float gap) {
  // With a gap of 0.1, a call at 0.12 succeeds and resets the timer, and another 0.05 seconds
  // later is refused. A refusal leaves the timer running.
  if (crackSoundTimer < gap) return false;
  crackSoundTimer = 0.0f;
  return true;
}

void AppDelegate::whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled) {
  textureParking.whenNextScreenSettles(std::move(settled));
}

int AppDelegate::settingInt(const std::string& key, int defaultValue) {
  // Calling an empty std::function throws, so a cleared source falls back to the host's setting.
  return remoteInt ? remoteInt(key, defaultValue) : remoteSettingInt(key, defaultValue);
}

std::string AppDelegate::settingString(const std::string& key, const std::string& defaultValue) {
  return remoteString ? remoteString(key, defaultValue) : remoteSettingString(key, defaultValue);
}

namespace {

// Hands out one bought bundle and adds its own coins and gems to the totals
// being collected.
void grantBundle(int bundle, std::int64_t& coins, std::int64_t& gems) {
  const IapPackInfo& pack = iapPackInfo(bundle);
  pendingGoldChests += pack.goldChests;
  pendingSilverChests += pack.silverChests;
  pendingRedChests += pack.redChests;
  pendingGarageUnlocks += pack.garageUnlocks;
  // Chests and unlocks add up over several bundles, but this keeps just the last one granted.
  pendingRewardBundle = bundle;
  addBundlePurchase(bundle);
  // An index outside the catalog, such as -1, unlocks no car, and the rest of the bundle is still
  // granted.
  if (pack.vehicleIndex >= 0 && pack.vehicleIndex < static_cast<int>(carCatalog.size())) {
    carCatalog[pack.vehicleIndex].unlocked = true;
    carCatalog[pack.vehicleIndex].save();
    // This save happens before the bundle's coins and gems reach the totals; the caller adds those
    // after its loop and saves again.
    SaveData::save(true);
    checkVehicleUnlockAchievements(false);
  }
  if (pack.stageIndex >= 0 && pack.stageIndex < static_cast<int>(stageInfoList.size()) &&
      stageInfoList[pack.stageIndex]) {
    stageInfoList[pack.stageIndex]->unlocked = true;
    stageInfoList[pack.stageIndex]->save();
    SaveData::save(true);
    checkStageAchievements(false);
  }
  // The sums are 64-bit, so several large bundles can be collected before the caller adds them to
  // the totals with saturation.
  coins += pack.coins;
  gems += pack.gems;
}

// The translated format must keep exactly one %s, as the amount is passed as text. Output longer
// than 1023 characters is cut off.
std::string rewardMessage(const char* format, int amount) {
  char text[1024];
  std::snprintf(text, sizeof text, Localization::translate(format),
                formatTrimLeadingBlank(formatThousands(amount, 3)).c_str());
  return text;
}

}  // namespace

void AppDelegate::showPurchaseRewardMessage() {
  WindowsTools* tools = WindowsTools::getInstance();
  const int pendingCoins = tools->takePendingCoins();
  const int pendingGems = tools->takePendingGems();
  const int purchases = tools->takePendingPurchases();
  const std::deque<int> bundles = tools->takePendingPackKinds();
  const std::vector<WindowsTools::StoreTransaction> transactions = tools->takePendingTransactions();
  if (pendingCoins <= 0 && pendingGems <= 0 && purchases < 1 && bundles.empty() && transactions.empty()) return;

  // Several purchases collected together are still purchases.
  const bool purchased = purchases >= 1;
  std::string message;
  // Coins take precedence in the text: 500 coins with 10 gems mentions only the coins, though both
  // are added below. Bundles alone leave the message empty, so no box appears.
  if (pendingCoins > 0) {
    message = rewardMessage(purchased ? "You have been rewarded %s coins and advertisements have been removed. "
                                      : "You have been rewarded %s coins. ",
                            pendingCoins);
  } else if (pendingGems > 0) {
    message = rewardMessage(purchased ? "You have been rewarded %s gems and advertisements have been removed. "
                                      : "You have been rewarded %s gems. ",
                            pendingGems);
  }
  // The transactions ride in the same flush as their rewards, so a crash
  // never grants one twice: the next start finds them saved and only
  // reports them. They go in before the bundles, whose grants save early.
  std::vector<std::string> transactionIds;
  for (const auto& transaction : transactions) transactionIds.push_back(transaction.transactionId);
  if (!transactionIds.empty()) addGrantedTransactions(transactionIds);
  // Every bundle is granted, also when coins or gems came with it.
  std::int64_t coins = std::max(pendingCoins, 0);
  // A negative pending amount counts as zero and cannot reduce the total.
  std::int64_t gems = std::max(pendingGems, 0);
  for (int bundle : bundles) {
    if (bundle > 0) grantBundle(bundle, coins, gems);
  }
  addSaturating(totalCoins, coins);
  addSaturating(totalGems, gems);
  if (purchased) {
    hideBanners();
    adFreeFlag = true;
    adFreePurchased = true;
  }
  // Saving has to come before reportFulfilled, so that a purchase is not reported as delivered
  // while its rewards exist only in memory.
  SaveData::save(true);
  tools->reportFulfilled(transactions);
  if (!message.empty()) CCMessageBox(message.c_str(), Localization::translate("Purchase complete"));
  tools->requestListing();
}
