/*
 * Runs start-up as a sequence driven by a tick every frame: build the screen, work through the
 * queued sound and texture tasks, run the shared shader tasks, then hold for a minimum wait and
 * switch scene. init fills the queue before tick is scheduled, and each tick resumes from member
 * state, so no phase needs a thread of its own. The bar drawn each frame is computed from the same
 * queue and index that the phases advance. The clock, the maker of the next scene and the work for
 * the wait are process-wide settings held outside the instance, so they can be installed before a
 * loader exists.
 */
#include "foundation/AssetLoader.h"

#include <algorithm>
#include <string>

#include "foundation/AppServices.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/FirstScreenPictures.h"
#include "foundation/HostBridge.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "textures/TextureDecodeAhead.h"

using namespace cocos2d;

namespace {

// Created on first use, so a setter may run before any loader does; the two holders below work the
// same way.
AssetLoader::Clock& clockSource() {
  static AssetLoader::Clock clock = [] { return std::chrono::steady_clock::now(); };
  return clock;
}

AssetLoader::ScreenMaker& firstScreenMaker() {
  static AssetLoader::ScreenMaker maker;
  return maker;
}

std::function<void()>& waitWork() {
  static std::function<void()> work;
  return work;
}

// Runs tasks until the frame's budget is spent; `next` answers false when
// there is nothing left. At least one task runs; the last may overrun.
void runWithinBudget(const std::function<bool()>& next) {
  // The clock is checked only between tasks, so a running task is never cut short. With a budget
  // of about 33 ms and tasks of 20 ms, tasks start at 0 and 20 ms and the loop ends at 40 ms.
  const auto start = clockSource()();
  const auto budget = std::chrono::duration<double>(AssetLoader::kFrameBudget);
  while (std::chrono::duration<double>(clockSource()() - start) < budget) {
    if (!next()) return;
  }
}

}  // namespace

void AssetLoader::setClock(Clock clock) {
  // An empty function restores the steady clock, because runWithinBudget calls the stored clock
  // without testing it.
  clockSource() = clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); };
}

void AssetLoader::setFirstScreen(ScreenMaker maker) { firstScreenMaker() = std::move(maker); }

// finish looks at this once, when the wait begins; work installed later than that is not run by
// this loader.
void AssetLoader::setWaitWork(std::function<void()> work) { waitWork() = std::move(work); }

// The loader comes back autoreleased: the caller has to add it to a scene or retain it, or it goes
// when the pool drains.
AssetLoader* AssetLoader::create() {
  auto* loader = new AssetLoader();
  if (!loader->init()) {
    delete loader;
    return nullptr;
  }
  loader->autorelease();
  return loader;
}

AssetLoader::~AssetLoader() = default;

const std::vector<const char*>& AssetLoader::soundFiles() {
  static const std::vector<const char*> files = {
      "audio/beep.ogg",          "audio/camera-shutter.ogg",    "audio/click.ogg",        "audio/coin.ogg",
      "audio/crack.ogg",         "audio/engine.ogg",            "audio/engine-monster.ogg", "audio/engine-rallycar.ogg",
      "audio/engine-hovercraft.ogg", "audio/purchase.ogg",      "audio/refuel.ogg",       "audio/splash.ogg",
      "audio/splash-add.ogg",    "audio/turbo.ogg",             "audio/supercharger.ogg", "audio/turbo-flutter.ogg",
  };
  return files;
}

// HD wins over the tier: HD assets at tier 0 still give the HD page. Without HD, tier 0 gives the
// low-resolution page and any other tier the normal one.
const char* AssetLoader::fontPageFor(bool hdAssets, int resolutionTier) {
  if (hdAssets) return "fonts/gamefont-hd_0";
  if (resolutionTier == 0) return "fonts/gamefont_lowres_0";
  return "fonts/gamefont_0";
}

const char* AssetLoader::fontPageName() {
  return fontPageFor(useHDAssets(), displayFacts().resolutionTier);
}

// Nine names stand twice; the second load only retains the cached texture again.
std::vector<std::string> AssetLoader::textureNames() {
  // Built anew on each call, since the font page in the middle depends on the device.
  std::vector<std::string> names = {
      "BridgeWoodBlock", "button-bg", "button-bg-left", "button-bg-right", "PauseScreen", "atlas/coins", "antenna",
      "driver-body", "driver-head", "pedal-brake-normal", "pedal-brake-pressed", "pedal-gas-normal",
      "pedal-gas-pressed", "meter-rpm", "meter-boost", "stage-icon-arctic", "stage-icon-countryside",
      "stage-icon-desert", "stage-icon-highway", "stage-icon-moon", "meter-needle", "share-result-button",
      "icon-accept", "icon-discard", "icon-moreapps", "icon-morecoins", "icon-next", "icon-previous", "icon-restart",
      "icon-start", "MessageBoxBackground", "menu-bg", "menu-titlebar", "stage-icon-alienplanet", "stage-icon-arctic",
      "stage-icon-arctic-cave", "stage-icon-arena", "stage-icon-beach", "stage-icon-bootcamp", "stage-icon-cave",
      "stage-icon-cliffs", "stage-icon-construction", "stage-icon-countryside", "stage-icon-desert",
      "stage-icon-factory", "stage-icon-forest", "stage-icon-haunted", "stage-icon-highway", "stage-icon-jungle",
      "stage-icon-junkyard", "stage-icon-mars", "stage-icon-moon", "stage-icon-mud", "stage-icon-night",
      "stage-icon-northpole", "stage-icon-nuclear", "stage-icon-ragnarok", "stage-icon-rainbow",
      "stage-icon-rollercoaster", "stage-icon-rooftops", "stage-icon-seasons", "stage-icon-volcano",
      "stage-icon-xmas", "car-icon-4x4", "car-icon-ambulance", "car-icon-bigtharn", "car-icon-chopper-bike",
      "car-icon-dragster", "car-icon-dunebuggy", "car-icon-electric", "car-icon-firetruck", "car-icon-focus",
      "car-icon-garage", "car-icon-hippievan", "car-icon-hotrod", "car-icon-hovercraft", "car-icon-jeep",
      "car-icon-minibike", "car-icon-monster", "car-icon-moonlander", "car-icon-motocross-bike",
      "car-icon-onewheeler", "car-icon-policecar", "car-icon-quadbike", "car-icon-racecar", "car-icon-rallycar",
      "car-icon-screw-tharn", "car-icon-sleigh", "car-icon-snowmobile", "car-icon-super-offroad", "car-icon-tank",
      "car-icon-touristbus", "car-icon-tractor", "car-icon-train", "car-icon-trophy", "car-icon-truck", "icon-lock",
      "notification-bubble", "fuel-canister", "fuel-icon", "fuel-warning", "save-25", "save-50", "save-60",
      "progressbar", "progressbar-bg", "game-logo", "windows-store", fontPageName(), "shop/coin0", "shop/coin1",
      "shop/coin2", "shop/coin3", "shop/coin4", "shop/coin5", "shop/coin6", "shop/diamond0", "shop/diamond1",
      "shop/diamond2", "shop/diamond3", "shop/diamond4", "shop/diamond5", "shop/diamond6", "shop/shop_bg",
      "shop/diamond6", "shop/shop-bundlebg-gold", "shop/shop-bundlebg-gold", "shop/shop-bundlebg-goldgradient",
      "shop/no_ads_base", "garage/card_bg_rare_small", "garage/card_bg_epic_small", "garage/card_bg_legendary_small",
      "garage/card_bg_basic_small", "garage/card_bg_basic_small", "garage/card_bg_basic_small_glow",
      "garage/card_bg_basic_small_glow", "garage/card_bg_epic_small_glow", "garage/card_bg_rare_small_glow",
      "garage/card_bg_legendary_small_glow", "garage/car_gravel_tire", "garage/card_item_engine_straight4_unit",
      "garage/card_item_engine_v8_unit", "garage/car_winter_tire", "garage/card_item_engine_turbine_unit",
  };
  return names;
}

bool AssetLoader::init() {
  if (!CCLayer::init()) return false;
  // Without this the layer gets no back key and keyBackClicked is not called.
  setKeypadEnabled(true);
  // Tasks run from the front of the list, so the sounds load before the textures. Nothing is
  // loaded here; the work starts with the second tick.
  for (const char* sound : soundFiles()) ownTasks.push_back(std::make_unique<LoadAudioTask>(sound));
  for (const std::string& name : textureNames())
    ownTasks.push_back(std::make_unique<LoadTextureTask>(name, name == "atlas/coins"));
  schedule(schedule_selector(AssetLoader::tick));
  return true;
}

void AssetLoader::buildScreen() {
  // A picture or label that could not be created stays null and is skipped here, in the layout and
  // in finish, so missing art does not stop the loading.
  background = QZSprite::create("menu-bg");
  gameLogo = QZSprite::create("game-logo");
  makerLogo = QZSprite::create("logo-korvane");
  // Children with a negative z order are drawn before their parent's own draw, which keeps the
  // progress bar on top of them.
  if (background) addChild(background, -2);
  if (makerLogo) addChild(makerLogo, -1);
  if (gameLogo) addChild(gameLogo, -1);

  versionLabel = DynamicFont::create(appVersion().c_str(), 40, kCCTextAlignmentLeft,
                                     kCCVerticalTextAlignmentTop, CCSizeZero, false);
  if (versionLabel) {
    versionLabel->setAnchorPoint(CCPoint(0, 0));
    addChild(versionLabel, -1);
  }
  loadingLabel = DynamicFont::create(Localization::translate("LOADING..."), 60, kCCTextAlignmentCenter,
                                     kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  if (loadingLabel) {
    loadingLabel->setVisible(true);
    addChild(loadingLabel, -1);
  }
  // Must be set before the layout call below, which returns at once while the flag is false.
  screenBuilt = true;
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  // Counted here and not in init, so that tasks swapped in by replaceOwnTasks before the first
  // tick are the ones the bar measures.
  ownTaskCountAtStart = static_cast<int>(ownTasks.size());
  totalSteps = ownTaskCountAtStart + static_cast<int>(shaderTaskList.size()) + kExtraSteps;
}

void AssetLoader::tick(float dt) {
  // The first tick does nothing but build, so the screen can be shown before the first slice of
  // loading holds up a frame.
  if (!screenBuilt) {
    buildScreen();
    return;
  }
  if (!ownTasks.empty()) {
    runWithinBudget([this] {
      if (ownTasks.empty()) return false;
      // The task leaves the list before it runs and is destroyed when this step returns, so
      // progress counts it as done and it cannot run twice.
      std::unique_ptr<LoadTask> task = std::move(ownTasks.front());
      ownTasks.pop_front();
      task->run();
      return true;
    });
    // The shader phase starts on the next frame, not in the rest of this one.
    return;
  }
  // The shader list is shared and stays intact; only the index moves. If the last program is done
  // within the budget, or the list is empty, control goes on to finish in the same frame.
  if (shaderTaskIndex < static_cast<int>(shaderTaskList.size())) {
    runWithinBudget([this] {
      if (shaderTaskIndex >= static_cast<int>(shaderTaskList.size())) return false;
      shaderTaskList[shaderTaskIndex++]->run();
      return true;
    });
    if (shaderTaskIndex < static_cast<int>(shaderTaskList.size())) return;
  }
  finish(dt);
}

void AssetLoader::finish(float dt) {
  // tick stays scheduled during the fade, so later calls must stop here or they would replace the
  // scene again.
  if (finished) return;
  // The wait is the time to decode what the first screen drew last time.
  if (!holdStarted) {
    // The flag makes this block run once, though finish is called on every frame of the wait.
    holdStarted = true;
    for (const std::string& picture : first_screen_pictures::load())
      CCTextureCache::sharedTextureCache()->decodeAhead(picture.c_str());
    if (waitWork()) waitWork()();
  }
  // The step of the frame that starts the wait counts too. With a minimum of 0.5 s and a first
  // step of 0.1 s, the next frame is asked for in 0.4 s.
  finishedTime += dt;
  if (finishedTime < minimumWait) {
    // The frame that ends the wait comes when it ends, not up to a frame
    // after: the next frame's time step is then what is left of it.
    CCDirector::sharedDirector()->wantFrameAfter(minimumWait - finishedTime);
    return;
  }
  shaderTaskIndex += 2;  // the bar's last movement
  // What this screen showed is what the next start decodes while its window opens.
  std::vector<std::string> shown;
  // Skips missing textures and those without a source file, and keeps each file once: two labels
  // on the same font page give one entry.
  const auto noteShown = [&shown](CCTexture2D* texture) {
    const bool known = texture && std::find(shown.begin(), shown.end(), texture->getSourceFile()) != shown.end();
    if (texture && !texture->getSourceFile().empty() && !known) shown.push_back(texture->getSourceFile());
  };
  for (QZSprite* sprite : {background, gameLogo, makerLogo}) noteShown(sprite ? sprite->getTexture() : nullptr);
  for (DynamicFont* label : {versionLabel, loadingLabel}) {
    noteShown(label && label->bitmapLabel ? label->bitmapLabel->getTexture() : nullptr);  // the font's page
  }
  loading_screen_pictures::save(shown);
  setVideoOfferLimits(20, 8, 3, 4);
  // The maker is called only now, after the wait, so the next scene is built with the preloading
  // behind it. With no maker, or a null scene, there is no transition, yet the loader still counts
  // as finished.
  CCScene* firstScreen = firstScreenMaker() ? firstScreenMaker()() : nullptr;
  // What it draws is what the next start decodes during the wait. (Walking
  // its scene now instead would also decode the list's far entries, which
  // it never draws.)
  if (AppServices* app = appServices()) {
    // The callback captures nothing of the loader, which may be gone with its scene by the time it
    // runs.
    app->whenNextScreenSettles([](unsigned int usePeriod) {
      first_screen_pictures::save(CCTextureCache::sharedTextureCache()->sourceFilesDrawnSince(usePeriod));
      // Start-up is over: the workers and what they hold go before a run begins.
      TextureDecodeAhead::purgeShared();
    });
  }
  if (firstScreen) CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.1f, firstScreen));
  finished = true;
}

float AssetLoader::progress() const {
  // Zero until buildScreen has counted the steps, which also avoids a division by zero.
  if (totalSteps <= 0) return 0.0f;
  // Own tasks count by how far the list has shrunk, shaders by their index. With 150 own tasks and
  // 20 shaders the total is 183; after 60 own tasks the bar stands at 60 / 183, about 0.33.
  return static_cast<float>(ownTaskCountAtStart - static_cast<int>(ownTasks.size()) + shaderTaskIndex) /
         static_cast<float>(totalSteps);
}

void AssetLoader::draw() {
  CCLayer::draw();
  if (totalSteps <= 0) return;
  const float w = CCDirector::sharedDirector()->getWinSize().width;
  // The full bar spans three quarters of the width, centred. At width 800 and half progress it
  // runs from x = 100 to 400.
  ccDrawSolidRect(CCPoint(w / 8, 120), CCPoint(w / 8 + 0.75f * w * progress(), 156), ccColor4F{1, 1, 1, 1});
}

void AssetLoader::onScreenResize(const CCSize& winSize) {
  CCLayer::onScreenResize(winSize);
  // A resize can arrive before the first tick, when there is nothing to place; buildScreen calls
  // this again once there is.
  if (!screenBuilt) return;
  const float w = winSize.width, h = winSize.height;
  if (background) {
    background->setPosition(CCPoint(w / 2, h / 2));
    stretchToCover(background, winSize);
  }
  // The offsets stack the items around the middle: at height 480 the game logo is at 290, the
  // loading text at 190 and the maker logo at 65.
  if (gameLogo) gameLogo->setPosition(CCPoint(w / 2, h / 2 + 50));
  if (makerLogo) makerLogo->setPosition(CCPoint(w / 2, h / 2 - 175));
  if (versionLabel) {
    // The text is created larger than it is shown: size 40 at 0.45 comes to 18 here, and 60 at 0.6
    // to 36 for the loading text. The position is the lower left corner, because of the anchor set
    // in buildScreen.
    versionLabel->setScale(0.45f);
    versionLabel->setPosition(CCPoint(15, 5));
  }
  if (loadingLabel) {
    loadingLabel->setScale(0.6f);
    loadingLabel->setPosition(CCPoint(w / 2, h / 2 - 50));
  }
}

// Back leaves the game in whatever phase the loading is: it ends the director, then asks the host
// to quit.
void AssetLoader::keyBackClicked() {
  CCDirector::sharedDirector()->end();
  requestHostQuit();
}
