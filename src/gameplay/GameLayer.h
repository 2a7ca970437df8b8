#pragma once
// The run layer: sits above the world layer, owns the run state (fuel, run
// clock, timers, pause and result state, pedal bytes), advances it once per
// frame and ends the run 4 s after a crash or an empty tank.
#include <limits>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/ValueDisplays.h"
#include "vehicles/core/RunEvents.h"

class DynamicFont;
class GameContentLayer;
class MenuItemButton;
class NitroButton;
class ScrollViewEx;
class PauseScreen;
class PlayerCar;
class PostProcess;
class SplashText;
class Stage;
class StageInfo;
class UIMessageBox;
class UIRewardDialog;

class GameLayer : public cocos2d::CCLayer, public ValueBarOwner, public RunEvents {
 public:
  // A new run for the selected stage and vehicle, world at depth 0 and run
  // layer at depth 1.
  static cocos2d::CCScene* scene();
  static GameLayer* create(GameContentLayer* content);

  explicit GameLayer(GameContentLayer* content = nullptr);
  ~GameLayer() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesCancelled(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void onEnterTransitionDidFinish() override;
  void draw() override;
  void preFrameUpdate(double dt) override;
  void setTouchEnabled(bool enabled) override;
  void keyBackClicked() override;

  // True shows the pause screen and freezes the run; never over the result.
  virtual void setPaused(bool paused);
  bool isPaused() const;
  virtual GameContentLayer* getContentLayer() { return contentLayer; }
  // Opens the result screen; idempotent.
  void showResult();
  // Acts on the one-shot navigation keys: pause, back, the pause screen's
  // focus, confirm on the result and nitro while driving.
  void updateKeyNavigation();
  // Spends one booster and pushes the vehicle for 2 s, then 3 s of cooldown.
  // Does nothing while forbidden, boosting, cooling, crashed or without
  // boosters.
  virtual void activateNitro();
  // The nitro button's selector.
  void onNitroButton(cocos2d::CCObject* sender) {
    (void)sender;
    activateNitro();
  }
  bool isNitroRunning() const { return nitroActive; }
  // One step of the boost and its cooldown; runs while paused too (the
  // cooldown keeps going, the boost stands still).
  void updateNitro(float dt);
  void stopNitro();
  void endNitroCooldown();
  // A level sensor allows or forbids boosters from here on; a running boost
  // goes on.
  void refreshNitroMeter(bool allowed) override;

  // ---- menu selectors ----
  void onPauseButton(cocos2d::CCObject* sender);
  void onFullScreenButton(cocos2d::CCObject* sender);
  void onResumeButton(cocos2d::CCObject* sender);
  void onRestartButton(cocos2d::CCObject* sender);
  void onExitButton(cocos2d::CCObject* sender);
  void onExitConfirmed(cocos2d::CCObject* sender);
  void onExitCancelled(cocos2d::CCObject* sender);
  // Renders the picture with the store badge, writes "share.jpg" and hands
  // it to the share; a failed write tells the player instead.
  void onShareButton(cocos2d::CCObject* sender);

  // ---- result picture ----
  // A new thumbnail behind the share button (after a size change too).
  void createShareThumbnail();
  // Renders the world and the result panel into the thumbnail, making the
  // thumbnail first when the run has none yet; forShare lowers the list and
  // adds the store badge.
  void buildResultScreen(bool forShare);
  // The panel drawn over the world in the picture (not part of the scene).
  cocos2d::CCNode* createResultPanel(bool forShare);

  // ---- distance bar ----
  void buildDistanceBar();
  // Refreshes the bar's distance label and where the goal and record markers stand.
  void updateDistanceMarkers();
  // Seasons stage: the year shown above the bar.
  void setSeasonYearLabel(int year);

  // ---- end-of-run video offer ----
  // One step on the result screen: opens the offer once the coins are shown
  // and `revealAfter` seconds have passed, pays a watched video, settles and
  // counts up.
  void updateBonusOffer(float dt, float revealAfter);
  // Room in both video allowances, videos allowed and one ready.
  bool canOfferBonusVideo();
  void openBonusRewardDialog();
  void onBonusAccepted(cocos2d::CCObject* sender);
  void onBonusDeclined(cocos2d::CCObject* sender);
  // 2 s after a video started: the continue prompt may show.
  void onBonusVideoDone();

  // ---- ValueBarOwner ----
  int barGameMode() override;
  float risingMeterIndicator() override { return toxicWarningPhase; }
  bool vehicleWarningFlag() override;

  // ---- RunEvents: awards, pop-ups and what the world layer reads ----
  void awardFlip() override;
  void awardBackFlip() override;
  void awardLoop() override;
  void awardNeckFlip() override;
  void showSecretFound() override;
  void awardPresentDelivered() override;
  void showJumpDistance(float metres) override;
  void increaseToxicLevel() override;
  float toxicLevel() const override { return toxicAmount; }
  void setToxicLevel(float level) override { toxicAmount = level; }
  float nitroForce() const override { return boostFactor; }
  bool isGasPressed() const override { return gasPressed; }
  bool isBrakePressed() const override { return brakePressed; }
  bool isOutOfFuel() const override { return outOfFuel; }
  bool isHalted() const override;
  float getFuel() const override { return fuel; }
  void setFuel(float value) override { fuel = value; }
  // The caller has added the amount to the player's total already.
  void addCoins(int amount) override;
  void addGems(int amount) override;
  void showLevelComplete(int metres) override;
  void updateNextFuelDistance() override;
  void scrollDistanceBar(float metres) override;
  void showSeasonYearCompleted(int blockIndex) override;
  void showChallengeCompleted() override;

  // Coins by trick, by vehicle and stage.
  enum class TrickClass { standard, mini, garage, moon1, moon2 };
  TrickClass trickValueClass() const;
  int flipValue() const;
  // Air-time value of a level (1 and up).
  int airTimeValue(int level) const;

  // One blink step of a warning icon: a phase below 0.01 keeps it hidden;
  // the run loop starts a blink by setting the phase to 0.011.
  void pulseWarning(float* phase, cocos2d::CCNode* sprite, double dt);

  // The selected stage's record, or null when the list lacks it.
  static StageInfo* selectedStageInfo();

  // Set by the application object: on its next frame the layer rebuilds its
  // render texture (and result panel) and re-uploads its vertex buffers.
  bool restoreRenderTexture = false;
  bool restoreGLBuffers = false;
  GameContentLayer* contentLayer = nullptr;
  PostProcess* postProcess = nullptr;  // draws the world on the neon stage only
  // The run's vehicle and stage (the world layer's, or a test's).
  PlayerCar* car = nullptr;
  Stage* stage = nullptr;

  // ---- run state ----
  bool entered = false;
  int pauseSelection = 0;
  bool gasPressed = false;
  bool brakePressed = false;
  float runTime = 0.0f;
  bool inGame = false;
  int distance = 0;
  int coinsEarned = 0;
  int gemsEarned = 0;
  float coinPulse = 0.0f;
  float gemPulse = 0.0f;
  float heatBlinkTime = 0.0f;
  float achievementPreviewTime = 0.0f;
  bool goalTextShown = false;
  bool runOver = false;
  float resultTime = 0.0f;
  float sharePopTime = 0.0f;
  bool continuePromptShown = false;
  bool newBest = false;
  float toxicWarningPhase = 0.0f;
  float toxicAmount = 0.0f;  // the toxic meter, 0..100
  int gasTouchId = -1;
  int brakeTouchId = -1;
  bool showBoostGauge = true;
  bool fullScreenShown = false;
  float fuelWarningPhase = 0.0f;
  float fuel = 100.0f;
  float outOfFuelTime = 0.0f;
  float crashTime = 0.0f;
  bool outOfFuel = false;
  bool engineSoundOn = false;
  int airTimeCount = 0;
  int backFlipCount = 0;
  int flipCount = 0;
  int neckFlipCount = 0;
  bool exitRequested = false;
  bool restartRequested = false;
  int doubleCoinsMode = 0;
  bool doubleCoinsOffered = false;
  bool continueAllowed = false;
  bool bonusDialogShown = false;
  UIRewardDialog* bonusDialog = nullptr;
  int bonusCoins = 0;
  int bonusGems = 0;
  bool bonusCountUp = false;
  float bonusCountTime = 0.0f;
  float offerWobble = 0.1f;
  float offerTickTime = 0.1f;
  // This run's offer started a video and waits for its reward; a reward
  // flag seen without it belongs to another screen's video.
  bool bonusVideoPending = false;
  // Touch and the share button are held back by the offer until it settles.
  bool offerHoldsTouch = false;
  SplashText* coinsText = nullptr;  // the result's "+%d COINS " pop-up
  SplashText* gemsText = nullptr;   // the result's "+%d GEMS " pop-up
  int gameSettingMode = 0;
  bool challengeRun = false;
  bool challengeRevealDone = false;
  float aspectRatio = 1.0f;
  // Result steps done: reason, distance, gems, coins, air, back flip, flip, neck flip.
  bool revealDone[8] = {};
  float maxAirTime = 0.0f;
  int airLevel = 0;
  int airCoins = 0;
  float longestJump = 0.0f;
  int nextGoalDistance = 0;
  bool levelBannerActive = false;
  bool nextGoalShown = false;
  float levelBannerTime = 0.0f;
  float bonusTickTime = 0.0f;
  bool countingBonus = false;
  int bonusCounted = 0;
  int levelBonus = 0;
  SplashText* jumpText = nullptr;
  float barDistance = 0.0f;
  int yearsCompleted = 0;
  // ---- booster ----
  int boostersUsed = 0;  // successful activations in this run
  bool nitroActive = false;
  bool nitroAllowed = true;
  bool nitroCooling = false;
  float boostFactor = 0.0f;  // the push the vehicle applies; 0 when idle
  float nitroTime = 0.0f;
  float nitroCooldownTime = 0.0f;
  // The vehicle's push curve, taken when the boost starts.
  float nitroForceScale = 0.0f;
  float nitroForceOffset = 0.0f;
  int nitroSoundId = -1;  // the steam sound playing, -1 when none
  // Where the record marker parks at the bar's end (below a parked goal).
  float recordParkingY = 20.0f;

  // ---- nodes ----
  cocos2d::CCNode* hudRoot = nullptr;
  cocos2d::CCNode* hudControls = nullptr;
  PauseScreen* pauseScreen = nullptr;
  cocos2d::CCMenu* pauseMenu = nullptr;
  cocos2d::CCMenu* hudMenu = nullptr;
  cocos2d::CCMenu* resultMenu = nullptr;
  MenuItemButton* resumeButton = nullptr;
  MenuItemButton* restartButton = nullptr;  // none in the daily challenge
  MenuItemButton* exitButton = nullptr;
  MenuItemButton* closeButton = nullptr;
  cocos2d::CCNode* resultContainer = nullptr;
  UIFullScreenRect* resultDim = nullptr;
  cocos2d::CCNode* shareButton = nullptr;
  cocos2d::CCNode* statusPanel = nullptr;
  UIDisplayValueProgressBarNode* fuelBar = nullptr;
  UIDisplayValueProgressBarNode* toxicMeter = nullptr;
  cocos2d::CCLabelBMFont* fuelDistanceLabel = nullptr;
  cocos2d::CCNode* rpmGauge = nullptr;
  cocos2d::CCNode* boostGauge = nullptr;
  MenuItemButton* pauseButton = nullptr;
  MenuItemButton* fullScreenButton = nullptr;
  SplashText* airTimeText = nullptr;
  cocos2d::CCNode* gasPedal = nullptr;
  cocos2d::CCNode* gasPedalPressed = nullptr;
  cocos2d::CCNode* brakePedal = nullptr;
  cocos2d::CCNode* brakePedalPressed = nullptr;
  cocos2d::CCNode* heatWarning = nullptr;
  cocos2d::CCNode* rpmNeedle = nullptr;
  cocos2d::CCNode* boostNeedle = nullptr;
  cocos2d::CCNode* fuelWarning = nullptr;
  cocos2d::CCNode* toxicWarning = nullptr;
  cocos2d::CCNode* coinCounter = nullptr;
  cocos2d::CCNode* gemCounter = nullptr;
  SplashText* goalText = nullptr;
  UIMessageBox* exitDialog = nullptr;
  cocos2d::CCRenderTexture* shareThumbnail = nullptr;
  NitroButton* nitroButton = nullptr;
  DynamicFont* seasonLabel = nullptr;
  cocos2d::CCNode* distanceBar = nullptr;
  ScrollViewEx* barScroll = nullptr;
  // Nothing shown or placed yet (the bar's numbers below).
  static constexpr int kNoMetresShown = std::numeric_limits<int>::min();
  cocos2d::CCNode* barStrokes[9] = {};
  int barStrokeBlock = kNoMetresShown;  // the 400 m block the strokes are placed for
  cocos2d::CCNode* barTrack = nullptr;
  cocos2d::CCNode* recordMarker = nullptr;
  cocos2d::CCNode* goalMarker = nullptr;
  cocos2d::CCLabelBMFont* recordLabel = nullptr;
  cocos2d::CCLabelBMFont* goalLabel = nullptr;
  cocos2d::CCNode* recordArrow = nullptr;
  cocos2d::CCNode* goalArrow = nullptr;
  cocos2d::CCLabelBMFont* barDistanceLabel = nullptr;
  // The metres each bar label shows: a frame that changes none formats and
  // lays out nothing.
  int recordLabelMetres = kNoMetresShown;
  int goalLabelMetres = kNoMetresShown;
  int barDistanceLabelMetres = kNoMetresShown;
  std::vector<SplashText*> heldPopups;

 protected:
  // Pays coins through the world layer (which adds them to the total and
  // calls addCoins back); without a world, directly.
  virtual void payCoins(int amount);
  // The vehicle's air time now (seconds).
  virtual float currentAirTime();
  // The saves of the run's end, its restart and its exit; tests count them.
  virtual void saveRunProgress();
  virtual void saveForExit();
  // The daily challenge's attempt counters, saved as each changes.
  virtual void saveChallengeCounters();
  // The garage vehicle's engine kind (4 has no boost gauge) and whether its
  // engine is electric, as the run's vehicle answers.
  virtual int customEngineKind();
  virtual bool customEngineElectric();
  // From the vehicle to the next fuel canister (the world layer's).
  virtual float metresToNextFuel();
  // Scene changes of the two leaving procedures.
  virtual void leaveToMenus();
  virtual void restartRun();

 private:
  void runExitProcedure();
  void runRestartProcedure();
  void updateResultScreen(double dt);
  void openBonusOffer();
  void applyBonusReward();
  void stepBonusCountUp(float dt);
  void releaseOfferHold();
  void setShareEnabled(bool enabled);
  // One reveal text, with its icon to the left when one is named.
  void revealStep(int index, float after, const cocos2d::CCPoint& position, float scale, float tilt,
                  const std::string& text, const char* icon = nullptr, float iconScale = 1.0f);
  // The part of the window right of the share button's picture, where the
  // result's texts stand (the whole window without the button).
  cocos2d::CCRect resultColumn();
  void updateGauges(double dt);
  void updateAirTime();
  void updateLevelSequence(double dt);
  void popAward(const std::string& text, float tilt, float holdSeconds);
  void buildHud();
  void buildGauges(float assetFactor, bool ragnarok);
  void buildStatusPanel(bool ragnarok);
  void buildPedals(float assetFactor, bool ragnarok);
  void createResultNodes();
  // A daily-challenge run uses up a free attempt and counts as a run.
  void countChallengeRun();
  void updateSharePop(double dt);
  // The full-screen button's picture follows the window's state.
  void updateFullScreenButton();
  // Beside the brake pedal, nudged off it when they would overlap.
  void placeNitroButton();
  // Moves a marker under the new parent (kept alive) unless it is there.
  static void moveMarker(cocos2d::CCNode* marker, cocos2d::CCNode* parent, int z);
  void createPauseScreen();
  bool hudStyleRagnarok() const;
  // The HUD's art factor: 4 (2 on the Ragnarok HUD) for low-resolution art.
  float assetFactor() const;
  void pressPedalAt(int touchId, const cocos2d::CCPoint& location);
  void releasePedalsOf(int touchId);
  void showGoalText();
  void playSound(const char* file, float volume = 1.0f);
};

// The running game layer; null when no run is on.
extern GameLayer* currentGameLayer;
// Run layers alive (a restart builds the new one before the old one goes).
extern int liveGameLayerCount;
// Runs started since launch; the upgrade tab reads it.
extern int runsStarted;
// The booster dialog's video offer was taken in this run.
extern bool boosterVideoUsed;
