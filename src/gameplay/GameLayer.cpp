/*
 * Runs the player's side of a run: fuel, gauges, warnings, pause panel, result screen and the way
 * out. scene() pairs the layer with a GameContentLayer and links the two, and preFrameUpdate then
 * drives everything frame by frame. Leaving and restarting go through exitRequested and
 * restartRequested, which the next preFrameUpdate acts on, so the scene is not replaced from
 * inside a menu callback. A crash or an empty tank counts up to showResult(), which sets runOver;
 * from then on updateResultScreen reveals the results by resultTime.
 */
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/AppServices.h"
#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/SplashText.h"
#include "foundation/StageIds.h"
#include "foundation/TexturesShown.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/UIRewardDialog.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameController.h"
#include "gameplay/RunScreenHooks.h"
#include "gameplay/UiTouch.h"
#include "vehicles/core/PlayerCar.h"
#include "world/postprocess/PostProcess.h"
#include "world/Stage.h"
#include "world/StageInfo.h"

using namespace cocos2d;
using Localization::translate;
using CocosDenshion::SimpleAudioEngine;

GameLayer* currentGameLayer = nullptr;
// Can be above one: a restart builds the new layer while the old one is still running, and the
// destructor uses the count to see whether it is the last.
int liveGameLayerCount = 0;
int runsStarted = 0;
bool boosterVideoUsed = false;

namespace {

// Compared with crashTime and outOfFuelTime, which add up frame times, so the result screen comes
// about four seconds after the crash or the last fuel.
constexpr double kRunEndDelay = 4.0;
// What the run's fade decodes ahead: these decoded pictures wait beside the
// menu's until the fade's middle, so each MiB here is about a MiB on the
// peak. CountrySide at 1280 x 720, the game thread's time in the fade's
// middle frame and the peak: none 65-73 ms, 145 MiB; 8 MiB 45-53 ms,
// 148 MiB; every picture 31-42 ms, 155 MiB. With the rasteriser's code made
// during the loader's wait and the code generator's pages let go (the peak
// then about 114 MiB, at that wait): 8 MiB 30-37 ms; 16 MiB 18-24 ms; every
// picture (the run's are some 13 MiB; the queue holds at most 24) 16-20 ms,
// and the fade's peak 111 MiB.
constexpr size_t kRunDecodeAheadBytes = 32u << 20;
constexpr float kFuelWarningLevel = 15.0f;
constexpr int kElectricCarIndex = 14;

bool pauseScreenVisible(const GameLayer* layer) { return layer->pauseScreen && layer->pauseScreen->isVisible(); }

}  // namespace

// ---- construction ----

GameLayer::GameLayer(GameContentLayer* content) : contentLayer(content) {
  ++liveGameLayerCount;
  // The newest layer takes the key input at once, even while the one it replaces is still alive.
  currentGameLayer = this;
  if (content) {
    car = content->car;
    stage = content->stage;
  }
  doubleCoinsMode = remoteSettingInt("double_coins_reward", 0);
  gameSettingMode = remoteSettingInt("game_setting_mmode", 0);
  // Mode 2 offers double coins until the day's offer is used, mode 3 when the random number ends
  // in 1, which is one ending in ten. Other modes leave the member at its initial value.
  if (doubleCoinsMode == 2) {
    doubleCoinsOffered = !dailyDoubleUsed;
  } else if (doubleCoinsMode == 3) {
    doubleCoinsOffered = gameRand() % 10 == 1;
  }
  ++runsStarted;
  continueAllowed = false;
  bonusDialogShown = false;
  boosterVideoUsed = false;
  CCSize win = CCDirector::sharedDirector()->getWinSize();
  aspectRatio = win.height > 0 ? win.width / win.height : 1.0f;
}

GameLayer::~GameLayer() {
  --liveGameLayerCount;
  // The music call is kept for the last layer: on a restart the new scene has already set its own
  // music by the time the old layer goes.
  if (liveGameLayerCount == 0) {
    // The engine has no stop-all yet; the car's loops stop with the car.
    if (AppServices* app = appServices(); app && musicEnabled) app->setMusic(1, "", 0.5f);
    currentGameLayer = nullptr;
  } else if (currentGameLayer == this) {
    // A newer layer may already have put itself here, so an older one clears the pointer only
    // while it is still its own.
    currentGameLayer = nullptr;
  }
}

// The caller gets an autoreleased layer and must add it to a parent or retain it. When init()
// fails the only reference is released and null comes back.
GameLayer* GameLayer::create(GameContentLayer* content) {
  auto* layer = new GameLayer(content);
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// When the content or the layer cannot be made, the scene comes back empty but not null, so it can
// still be handed to the director.
CCScene* GameLayer::scene() {
  CCScene* scene = CCScene::create();
  GameContentLayer* content = GameContentLayer::create();
  if (!content) return scene;
  GameLayer* layer = GameLayer::create(content);
  if (!layer) return scene;
  // Both links must stand before the first step below, since stepWorld and the car can reach the
  // HUD through them.
  content->gameLayer = layer;
  if (content->car) content->car->gameLayer = layer;
  if (selectedStageIndex == stage_id::kNeon) content->setVisible(false);
  // The world fills the whole window, the bars outside the design aspect
  // too; the HUD keeps to the design area.
  content->setFillsWindow(true);
  scene->addChild(content, 0);
  scene->addChild(layer, 1);
  // One forced step and two updates of zero length settle the world and the HUD before the scene
  // is first drawn, without using fuel or run time.
  content->stepWorld(true, 1.0f / 30.0f);
  content->preFrameUpdate(0.0);
  layer->preFrameUpdate(0.0);
  if (layer->stage && layer->stage->hasHeadlights()) {
    const ccColor3B tint{150, 150, 150};
    for (CCNode* node : {layer->gasPedal, layer->gasPedalPressed, layer->brakePedal, layer->brakePedalPressed,
                         layer->heatWarning, layer->rpmNeedle, layer->boostNeedle}) {
      // The cast also passes over null entries, so parts that were not built need no check of
      // their own.
      if (auto* sprite = dynamic_cast<CCSprite*>(node)) sprite->setColor(tint);
    }
  }
  if (AppServices* app = appServices(); musicEnabled && app && layer->stage)
    app->setMusic(2, layer->stage->getMusicFile(), layer->stage->getMusicVolume());
  // Some of the run's pictures are read on worker threads during the fade,
  // not all in the frame that first shows the run (see kRunDecodeAheadBytes).
  decodeAheadTexturesShownBy(scene, kRunDecodeAheadBytes);
  return scene;
}

// Null when the selected index lies outside the list, so callers test the result before using it.
StageInfo* GameLayer::selectedStageInfo() {
  if (selectedStageIndex < 0 || selectedStageIndex >= static_cast<int>(stageInfoList.size())) return nullptr;
  return stageInfoList[static_cast<std::size_t>(selectedStageIndex)].get();
}

void GameLayer::onEnterTransitionDidFinish() {
  // keyBackClicked ignores the back key until this is set, so a run cannot be paused or left
  // during the fade in.
  entered = true;
  uiTouchEnabled = true;
}

void GameLayer::draw() {
  CCNode::draw();
  CCDirector::sharedDirector()->drawDebugTimings();
}

void GameLayer::playSound(const char* file, float volume) {
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->playEffect(file, false, volume);
}

// ---- owner interface of the progress bars ----

int GameLayer::barGameMode() { return stage ? stage->getGameMode() : 0; }

bool GameLayer::vehicleWarningFlag() { return car && car->isWarningLightOn(); }

// ---- the run loop ----

void GameLayer::preFrameUpdate(double dt) {
  // The order below matters. Restoring graphics comes first, then leaving or restarting, which end
  // the frame because the scene is being replaced, then the pause check, which stops fuel and
  // timers. Only what follows it is the running game.
  CCNode::preFrameUpdate(dt);
  if (postProcess) {
    postProcess->updateEffect(static_cast<float>(dt));
    postProcess->renderScene(contentLayer);
  }
  if (restoreRenderTexture) {
    // A new size or a restored context: a fresh thumbnail, drawn again (a
    // run that has not made one yet makes it at its end).
    const bool hadThumbnail = shareThumbnail != nullptr;
    // Only a thumbnail that existed is made again. The result screen is rebuilt after it, and only
    // when the run is over.
    if (hadThumbnail) {
      shareThumbnail->removeFromParentAndCleanup(true);
      shareThumbnail = nullptr;
      createShareThumbnail();
    }
    if (runOver) buildResultScreen(false);
    restoreRenderTexture = false;
  }
  if (restoreGLBuffers) {
    if (contentLayer) contentLayer->restoreGLBuffers();
    // The car's mud canvases came back cleared (the sleigh keeps none).
    if (car && car->vehicleIndex != GameContentLayer::kSleighIndex) car->restoreDirt();
    restoreGLBuffers = false;
  }
  // An exit wins over a restart asked for in the same frame.
  if (exitRequested) {
    runExitProcedure();
    return;
  }
  if (restartRequested) {
    runRestartProcedure();
    return;
  }
  if (keyboardPresent) updateKeyNavigation();
  updateNitro(static_cast<float>(dt));
  // Keys and nitro were already updated above, so the pause panel can be worked with the keyboard.
  // Clearing engineSoundOn makes the sound start again in the first frame after the pause if there
  // is fuel.
  if (pauseScreenVisible(this)) {
    if (car) car->stopEngineSound();
    engineSoundOn = false;
    return;
  }

  // The flag makes this a single start when fuel appears or a pause ends, not one start per frame.
  if (fuel > 0 && !engineSoundOn) {
    if (car) car->startEngineSound();
    engineSoundOn = true;
  } else if (fuel <= 0) {
    engineSoundOn = false;
  }

  // Each pedal has two pictures, and exactly one shows, following the pressed byte; any display
  // mode other than 0 hides both.
  const bool pedalsShown = displayMode == 0;
  if (gasPedal) gasPedal->setVisible(pedalsShown && !gasPressed);
  if (gasPedalPressed) gasPedalPressed->setVisible(pedalsShown && gasPressed);
  if (brakePedal) brakePedal->setVisible(pedalsShown && !brakePressed);
  if (brakePedalPressed) brakePedalPressed->setVisible(pedalsShown && brakePressed);

  const bool crashed = car && car->isCrashed();
  if (crashed) {
    crashTime = static_cast<float>(crashTime + dt);
    // Stays true in every later frame, which is harmless because showResult() builds the screen
    // only once.
    if (crashTime > kRunEndDelay) showResult();
  }
  if (!stage || stage->hasNoFuel() != 1) updateGauges(dt);
  if (runOver) updateResultScreen(dt);

  runTime = static_cast<float>(runTime + dt);
  if (runTime > 1.0f) {
    if (!goalTextShown) showGoalText();
    // Setting the time back while the text is holding keeps it on screen until the run is 5.5
    // seconds old; after that it runs out by itself.
    if (runTime < 5.5f && goalText && goalText->state == SplashText::kHolding) goalText->t = 0.0f;
    const double factor = car ? car->getFuelConsumptionFactor() : 1.0;
    // With a factor of 1 the tank loses 2.5 units a second, so 100 units last 40 seconds.
    fuel = static_cast<float>(fuel - factor * dt * 2.5);
    // A phase of 0.011 is just above the 0.01 that pulseWarning takes as resting, so this starts
    // one pulse. The phase returns to 0 at its end and the test starts the next, so the sign
    // blinks until fuel is back at 15 or the car crashes.
    if (fuel >= 0 && fuel < kFuelWarningLevel && !crashed && fuelWarningPhase < 0.01f) fuelWarningPhase = 0.011f;
    if (fuel < 0 && car) car->stopEngineSound();
    pulseWarning(&fuelWarningPhase, fuelWarning, dt);
    if (toxicWarning) pulseWarning(&toxicWarningPhase, toxicWarning, dt);
    if (fuel > 0) {
      // Fuel picked up before the four seconds are over cancels the countdown completely; the next
      // empty tank starts from zero.
      outOfFuelTime = 0.0f;
      outOfFuel = false;
    } else {
      outOfFuel = true;
      fuel = 0.0f;
      outOfFuelTime = static_cast<float>(outOfFuelTime + dt);
      if (outOfFuelTime > kRunEndDelay) showResult();
    }
  }

  // inGame remembers the last state, so the banners change and the progress is saved once when the
  // run ends, not in every frame.
  if (!runOver && !inGame) {
    hideBanners();
    CCLogDebug("enterInGame");
    inGame = true;
  } else if (runOver && inGame) {
    saveRunProgress();
    showBanners();
    inGame = false;
  }

  // A full pulse of 1 draws the counter at 0.725 and fades to the resting 0.6 in an eighth of a
  // second, as 8 a second is taken off.
  if (coinCounter) coinCounter->setScale(coinPulse * 0.125f + 0.6f);
  coinPulse = std::clamp(static_cast<float>(coinPulse - 8.0 * dt), 0.0f, 1.0f);
  if (gemCounter) gemCounter->setScale(gemPulse * 0.125f + 0.6f);
  gemPulse = std::clamp(static_cast<float>(gemPulse - 8.0 * dt), 0.0f, 1.0f);

  // Air time, level progress, achievement previews and the full-screen button wait until the run
  // is three seconds old.
  if (runTime < 3.0f) return;
  updateAirTime();
  updateLevelSequence(dt);
  achievementPreviewTime = static_cast<float>(achievementPreviewTime + dt);
  if (achievementPreviewTime > 2.0f) {
    achievementPreviewTime = 0.0f;
    previewDistanceAchievements(selectedCarIndex, distance);
  }
  updateFullScreenButton();
}

void GameLayer::updateFullScreenButton() {
  if (!fullScreenButton) return;
  const bool fullScreen = isFullScreen();
  // Compares with the state last shown, so the picture is swapped only on a change. The new state
  // is stored before the image is made, so a picture that cannot be loaded is not tried again each
  // frame.
  if (fullScreen == fullScreenShown) return;
  fullScreenShown = fullScreen;
  QZSprite* image = QZSprite::create(fullScreen ? "button-fullscreen-minimize" : "button-fullscreen-maximize");
  if (!image) return;
  fullScreenButton->setImage(image);
}

void GameLayer::updateGauges(double dt) {
  if (!car) return;
  // Zero points the needle at -135 degrees and each unit adds 23, so a value of 5 gives -20. The
  // boost needle starts at the same angle but adds 87 a unit.
  if (rpmNeedle) rpmNeedle->setRotation(car->getRpmMeterValue() * 23.0f - 135.0f);
  const float boost = car->getBoostMeterValue();
  if (boostNeedle) boostNeedle->setRotation(boost * 87.0f - 135.0f);
  if (car->hasHeatMeter() && boost >= car->getHeatWarningLevel()) {
    if (selectedCarIndex == kElectricCarIndex) {
      heatBlinkTime = static_cast<float>(heatBlinkTime + car->getWarningBlinkValue() * 8.0 * dt /
                                                             car->getWarningBlinkScale() +
                                         2.0 * dt);
    } else {
      // The whole part of the time decides the blink: even shows the sign, odd hides it. At 4 a
      // second that is a quarter second on and a quarter off; the electric car's rate depends on
      // its own warning values.
      heatBlinkTime = static_cast<float>(heatBlinkTime + 4.0 * dt);
    }
    if (heatWarning) heatWarning->setVisible(static_cast<long>(heatBlinkTime) % 2 == 0);
  } else {
    if (heatWarning) heatWarning->setVisible(false);
    // Starting from 0, an even number, means the next warning begins with the sign visible.
    heatBlinkTime = 0.0f;
  }
}

void GameLayer::showGoalText() {
  // Set before the check for a text node, so the goal is attempted once per run whatever comes of
  // it.
  goalTextShown = true;
  if (!goalText) return;
  std::string text;
  if (challengeRun) {
    ChallengeEngine* engine = ChallengeEngine::instance;
    // Without a known server time the text stays empty, so no challenge goal is claimed.
    if (engine && engine->serverTimeKnown) text = formatTranslated("CHALLENGE: Drive %dm ", {challengeGoal});
  } else if (StageInfo* info = selectedStageInfo()) {
    // Levels are stored from 0, so a stored level 0 reads as Level 1.
    text = formatTranslated("Level %d: Reach %dm ", {info->getLevel() + 1, info->getNextLevelDistance()});
  }
  goalText->show(text.c_str(), true, true, 0.75f);
}

// Runs one fade in and out of a warning sign. A phase under 0.01 means at rest and hidden; the
// caller starts a pulse by lifting it above that, and it then grows by 6 a second to a full turn,
// about 1.05 seconds, and falls back to 0.
void GameLayer::pulseWarning(float* phase, CCNode* sprite, double dt) {
  if (*phase < 0.01f) {
    if (sprite) sprite->setVisible(false);
    return;
  }
  if (sprite) sprite->setVisible(true);
  const float p = static_cast<float>(*phase + 6.0 * dt);
  // True only in the frame that crosses 0.5, so each pulse beeps once.
  if (*phase < 0.5f && p >= 0.5f) playSound("audio/beep.ogg", 0.2f);
  // Shifted by a quarter turn, the wave starts at 0, peaks at half a turn and ends at 0. The power
  // of 0.4 keeps the sign bright for longer: a wave of 0.5 gives an opacity of 193, not 127.
  const double wave = 0.5 * std::sin(p - 1.570795) + 0.5;
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(sprite))
    rgba->setOpacity(static_cast<GLubyte>(static_cast<int>(255.0 * std::pow(wave, 0.4))));
  *phase = p > 6.28318f ? 0.0f : p;
}

// ---- result screen ----

void GameLayer::showResult() {
  // Called every frame once the countdown is over, so the runOver test keeps the screen from being
  // built again; the flag must be set after it.
  if (!runOver) {
    buildResultScreen(false);
    if (resultMenu) {
      resultMenu->setEnabled(true);
      resultMenu->setVisible(true);
    }
  }
  runOver = true;
}

void GameLayer::revealStep(int index, float after, const CCPoint& position, float scale, float tilt,
                           const std::string& text, const char* icon, float iconScale) {
  // Each index appears once, in the first frame after its time. It is marked done before the popup
  // is made, so a failed one is skipped for good.
  if (revealDone[index] || resultTime <= after) return;
  revealDone[index] = true;
  SplashText* popup = SplashText::create(true, scale, tilt, position);
  if (!popup) return;
  popup->fitArea = resultColumn();
  popup->show(text.c_str(), true, true, 0.75f);
  if (icon) {
    // With an icon the text is anchored at its left edge, leaving room for the picture 30 units to
    // the left of the popup's origin.
    if (popup->textNode) popup->textNode->setAnchorPoint(CCPoint(0.0f, 0.5f));
    if (QZSprite* sprite = QZSprite::create(icon)) {
      sprite->setScale(iconScale);
      sprite->setPosition(CCPoint(-30, 0));
      popup->addChild(sprite);
    }
  }
  if (resultContainer) resultContainer->addChild(popup, 2);
  heldPopups.push_back(popup);
  // Steps 2 and 3 are the gems and coins in both the challenge list and the normal one, so these
  // numbers must stay the same in the two.
  if (index == 2) gemsText = popup;
  if (index == 3) coinsText = popup;
}

// The area the result texts may fill: everything right of the share card. A card ending at 300 in
// an 800 wide window leaves 300 to 800; without a card it is the whole window, and a card past the
// edge gives a width of 0, not a negative one.
CCRect GameLayer::resultColumn() {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  if (!shareButton || !shareButton->getParent()) return CCRect(0, 0, win.width, win.height);
  const CCRect card = shareButton->boundingBox();
  const float left = shareButton->getParent()->convertToWorldSpace(CCPoint(card.getMaxX(), card.getMinY())).x;
  return CCRect(left, 0, std::max(0.0f, win.width - left), win.height);
}

void GameLayer::updateResultScreen(double dt) {
  if (resultDim) {
    // The background darkens over the first second, up to an opacity of 0.7.
    resultDim->color.a = std::clamp(resultTime, 0.0f, 1.0f) * 0.7f;
    resultDim->setVisible(true);
  }
  resultTime = static_cast<float>(resultTime + dt);
  if (hudRoot) {
    if (resultTime < 1.0f) {
      // The HUD grows from its normal size to three times that within one second and is then
      // hidden.
      hudRoot->setScale(2.0f * resultTime + 1.0f);
    } else {
      hudRoot->setVisible(false);
    }
  }
  updateSharePop(dt);

  const bool crashed = car && car->isCrashed();
  auto format = [](const char* key, int value) { return formatTranslated(key, {value}); };
  if (challengeRun) {
    doubleCoinsMode = 0;
    // Must run before revealStep(0), which sets revealDone[0] at the same 0.8 seconds. A challenge
    // shows no trick counts, so steps 4 to 7 are marked as done although they never appear.
    if (!revealDone[0] && resultTime > 0.8f) {
      for (int i = 4; i < 8; ++i) revealDone[i] = true;
      challengeRevealDone = true;
    }
    ChallengeEngine* engine = ChallengeEngine::instance;
    std::string heading = translate("CHALLENGE");
    // An open challenge shows its goal, one finished in this run shows the success text, and one
    // finished earlier, or an unknown server time, keeps the plain heading.
    if (engine && engine->serverTimeKnown && !engine->completed && !engine->completedThisRun) {
      heading = format("CHALLENGE\n GOAL: %dm", challengeGoal);
    } else if (engine && engine->serverTimeKnown && engine->completed && engine->completedThisRun) {
      heading = format("CHALLENGE COMPLETED!\n GOAL: %dm\n", challengeGoal);
    }
    revealStep(0, 0.8f, CCPoint(200, 140), 0.8f, 0.0f, heading);
    revealStep(1, 1.2f, CCPoint(60, 55), 0.7f, -1.0f,
               format(newBest ? "NEW RECORD: %dm " : "DISTANCE: %dm ", distance),
               newBest ? "icon-highscore" : "icon-distance", 0.45f);
    revealStep(2, 1.6f, CCPoint(60, 0), 0.7f, -1.0f, format("+%d GEMS ", gemsEarned), "diamond", 0.6f);
    revealStep(3, 1.8f, CCPoint(60, -60), 0.7f, -1.0f, format("+%d COINS ", coinsEarned), "coin-icon", 0.55f);
  } else {
    // Checked with both causes first, since a crash and an empty tank can happen together and each
    // single test would hide the other.
    std::string reason;
    if (crashed && outOfFuel) {
      reason = translate("DRIVER DOWN &\n   OUT OF FUEL ");
    } else if (crashed) {
      reason = translate("DRIVER DOWN ");
    } else if (outOfFuel) {
      reason = translate("OUT OF FUEL ");
    }
    revealStep(0, 0.8f, CCPoint(200, 180), crashed && outOfFuel ? 0.8f : 0.9f, 1.0f, reason);
    revealStep(1, 1.2f, CCPoint(60, 108), 0.7f, -1.0f,
               format(newBest ? "RECORD: %dm " : "DISTANCE: %dm ", distance),
               newBest ? "icon-highscore" : "icon-distance", 0.45f);
    revealStep(2, 1.6f, CCPoint(60, 65), 0.7f, -1.0f, format("+%d GEMS ", gemsEarned), "diamond", 0.6f);
    revealStep(3, 1.8f, CCPoint(60, 26), 0.7f, -1.0f, format("+%d COINS ", coinsEarned), "coin-icon", 0.55f);
    revealStep(4, 2.0f, CCPoint(85, -20), 0.6f, -4.0f, format("%dxAIR TIME ", airTimeCount));
    revealStep(5, 2.2f, CCPoint(265, -27), 0.6f, 4.0f, format("%dxBACK FLIP ", backFlipCount));
    revealStep(6, 2.4f, CCPoint(90, -60), 0.6f, -6.0f, format("%dxFLIP ", flipCount));
    revealStep(7, 2.6f, CCPoint(240, -73), 0.6f, 1.5f, format("%dxNECK FLIP ", neckFlipCount));
  }

  // Later than the last reveal in either list, 1.8 seconds for a challenge and 2.6 for a normal
  // run.
  const float promptTime = challengeRun ? 2.0f : 3.0f;
  updateBonusOffer(static_cast<float>(dt), promptTime);
  // The constructor sets continueAllowed to false, so the prompt waits for that as well as for its
  // time.
  if (resultTime > promptTime && !continuePromptShown && continueAllowed) {
    continuePromptShown = true;
    if (SplashText* prompt = SplashText::create(true, 0.8f, 0.0f, CCPoint(200, -120))) {
      prompt->fitArea = resultColumn();
      const int family = getDeviceFamily();
      const bool buttons = family == 0 || family == 2;
      if (buttons) prompt->setScale(0.8f);
      prompt->show(translate(buttons ? "PRESS BUTTON TO CONTINUE" : " TOUCH TO CONTINUE "), true, true, 0.75f);
      prompt->pulsing = true;
      if (resultContainer) resultContainer->addChild(prompt, 2);
      heldPopups.push_back(prompt);
    }
  }
  // Popups that have finished appearing have their time set back each frame, so they hold and do
  // not fade out.
  for (SplashText* popup : heldPopups)
    if (popup->state == SplashText::kHolding) popup->t = 0.0f;
}

// ---- saves and leaving ----

void GameLayer::saveRunProgress() {
  if (StageInfo* info = selectedStageInfo()) info->save(false);
  SaveData::save(true);
}

// Goes one step further than a restart, which calls saveRunProgress() alone and leaves out
// SaveFile::save().
void GameLayer::saveForExit() {
  saveRunProgress();
  SaveFile::save();
}

void GameLayer::leaveToMenus() {
  // The tabs are built (and kept) even on the way to the workshop.
  CCScene* target = RunScreenHooks::makeTab(displayFacts().menuVariant == 0);
  if (selectedCarIndex == 0) {
    // The garage car returns to its workshop; while there is none, to the
    // VEHICLE tab it was chosen on.
    CCScene* workshop = RunScreenHooks::makeWorkshop();
    target = workshop ? workshop : RunScreenHooks::makeVehicleTab();
  }
  // With no target scene the run's scene simply stays on.
  if (target) CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.0f, target));
}

void GameLayer::restartRun() {
  // The new scene is complete before this one is replaced, so two GameLayers exist for the length
  // of the fade.
  CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.2f, GameLayer::scene()));
}

void GameLayer::runExitProcedure() {
  // Cleared first, so the distance is added to the achievements once even if this layer is updated
  // again before it is gone.
  exitRequested = false;
  if (ChallengeEngine* engine = ChallengeEngine::getInstance()) engine->dayCheckEnabled = true;
  addDistanceToAchievements(selectedCarIndex, distance);
  saveForExit();
  leaveToMenus();
}

void GameLayer::runRestartProcedure() {
  restartRequested = false;
  addDistanceToAchievements(selectedCarIndex, distance);
  saveRunProgress();
  restartRun();
}

// ---- pause, back key, exit dialog ----

bool GameLayer::isPaused() const { return pauseScreenVisible(this); }

// Once the run is over pausing is refused, because the result screen has taken over, and at most
// the banners are shown. Otherwise the panel, its touch input and the HUD controls switch
// together.
void GameLayer::setPaused(bool paused) {
  if (paused && runOver) {
    if (!pauseScreenVisible(this)) showBanners();
    return;
  }
  if (paused) {
    pauseSelection = 0;
    showBanners();
  } else {
    hideBanners();
    CCLogDebug("enterInGame");
  }
  if (pauseScreen) {
    pauseScreen->setVisible(paused);
    if (paused) {
      pauseScreen->setScale(0.9f);
      pauseScreen->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f, 1.0f)));
    }
    // The panel stays in the scene when hidden, so its touch input has to be switched off along
    // with its visibility.
    if (auto* layer = dynamic_cast<CCLayer*>(pauseScreen)) layer->setTouchEnabled(paused);
  }
  if (hudControls) hudControls->setVisible(!paused);
}

void GameLayer::setTouchEnabled(bool enabled) {
  CCLayer::setTouchEnabled(enabled);
  // Only the menu in front follows the switch: the pause menu when the results or the pause panel
  // are up, the HUD menu during play.
  CCMenu* menu = (resultTime > 0.01f || pauseScreenVisible(this)) ? pauseMenu : hudMenu;
  if (menu) menu->setEnabled(enabled);
}

// Back closes the topmost thing first: the bonus offer, then the exit question, then the finished
// run, and otherwise it toggles the pause.
void GameLayer::keyBackClicked() {
  if (!entered) return;
  if (bonusDialog) {
    bonusDialog->onCancel(nullptr);  // Back declines the offer
    return;
  }
  playSound("audio/click.ogg");
  if (exitDialog) {
    exitDialog->removeFromParentAndCleanup(true);
    exitDialog = nullptr;
    setTouchEnabled(true);
  } else if (runOver) {
    exitRequested = true;
    // Stops further back presses while the exit waits for the next frame.
    setKeypadEnabled(false);
  } else {
    setTouchEnabled(true);
    setPaused(!(resultTime > 0.01f || pauseScreenVisible(this)));
  }
}

void GameLayer::onPauseButton(CCObject*) {
  playSound("audio/click.ogg");
  setPaused(true);
}

// Takes the same steps as setPaused(false), written out here, so a change to one belongs in the
// other too.
void GameLayer::onResumeButton(CCObject*) {
  playSound("audio/click.ogg");
  hideBanners();
  CCLogDebug("enterInGame");
  if (pauseScreen) {
    pauseScreen->setVisible(false);
    if (auto* layer = dynamic_cast<CCLayer*>(pauseScreen)) layer->setTouchEnabled(false);
  }
  if (hudControls) hudControls->setVisible(true);
}

void GameLayer::onRestartButton(CCObject*) {
  playSound("audio/click.ogg");
  playSound("audio/click.ogg");
  exitDialog = nullptr;
  // Only a request; runRestartProcedure() saves and builds the new scene in the next update.
  restartRequested = true;
}

void GameLayer::onExitButton(CCObject*) {
  playSound("audio/click.ogg");
  exitDialog = UIMessageBox::create(
      translate("EXIT?"), translate("Are you sure you want to exit to menu?"), nullptr, "icon-accept",
      translate("OK"), this, callfuncO_selector(GameLayer::onExitConfirmed), "icon-discard", translate("CANCEL"),
      this, callfuncO_selector(GameLayer::onExitCancelled), 1.0f, false);
  if (!exitDialog) return;
  // The corner exit button stays where the box puts it, clear of the text.
  if (exitDialog->okButton)
    if (auto* caption = dynamic_cast<DynamicFont*>(exitDialog->okButton->getValue())) caption->setScale(0.55f);
  addChild(exitDialog, 10);
  // Comes after the box is added, so the menu underneath takes no touches while the question is
  // open. Cancelling, or the back key, turns it on again.
  setTouchEnabled(false);
}

// Only notes the wish and forgets the box, so a following back press does not treat it as open;
// the saving and the scene change happen in runExitProcedure().
void GameLayer::onExitConfirmed(CCObject*) {
  exitRequested = true;
  exitDialog = nullptr;
}

void GameLayer::onExitCancelled(CCObject*) {
  exitDialog = nullptr;
  setTouchEnabled(true);
}
