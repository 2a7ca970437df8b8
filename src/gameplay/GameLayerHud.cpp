// The driving HUD of the run layer: its nodes, their layout for the window
// size and the touch pedals.
#include <algorithm>
#include <climits>
#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/BoosterStock.h"
#include "foundation/AssetVariant.h"
#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SplashText.h"
#include "foundation/StageIds.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"
#include "gameplay/NitroButton.h"
#include "gameplay/RunScreenHooks.h"
#include "objects/FuelCanister.h"
#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"
#include "world/StageInfo.h"
#include "world/postprocess/PostProcess.h"

using namespace cocos2d;

namespace {

constexpr float kPedalRegion = 220.0f;  // design units from either side
constexpr float kTopDeadZone = 100.0f;  // the top never presses a pedal
constexpr int kDesktopFamily = 0;
constexpr int kConsoleFamily = 2;
constexpr int kCustomVehicleIndex = 0;
constexpr int kNoBoostEngineKind = 4;
constexpr const char* kSeasonBlanks = "                             ";

// Tier 0 is the low resolution case: it selects the art prefixed "lowres-" and, through
// assetFactor, the scale that makes up for its size.
int resolutionTier() { return displayFacts().resolutionTier; }

// A QZSprite scaled to the given logical scale, or an empty sprite when the
// art is missing, so the HUD keeps its shape without it.
CCNode* hudSprite(const std::string& name, float scale = 1.0f) {
  // Callers use the result without a null check, so the missing-art path has to return a node as
  // well. The placeholder is a plain CCSprite, which is why later code tests with dynamic_cast
  // before touching anything specific to QZSprite.
  if (QZSprite* sprite = QZSprite::create(name.c_str())) {
    sprite->setScale(scale);
    return sprite;
  }
  CCLog("HUD art missing: %s", name.c_str());
  CCSprite* placeholder = CCSprite::create();
  placeholder->setScale(scale);
  return placeholder;
}

CCLabelBMFont* hudLabel(float scale, const CCPoint& anchor, const CCPoint& position) {
  CCLabelBMFont* label = createBitmapLabel("", 1000.0f, false);
  if (!label) return nullptr;
  // The factor multiplies the scale createBitmapLabel left on the label; setting it directly would
  // discard that. The result is null when no label could be made, so each caller checks before
  // adding it.
  label->setScale(label->getScale() * scale);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  return label;
}

// Resolution factor of a HUD node (1 for the placeholder of missing art).
float resolutionFactorOf(CCNode* node) {
  auto* sprite = dynamic_cast<QZSprite*>(node);
  return sprite ? sprite->resolutionFactor : 1.0f;
}

}  // namespace

// The style follows from the stage having no fuel, and is false when there is no stage. It is
// asked again at each layout, so it must give the same answer after buildHud as during it.
bool GameLayer::hudStyleRagnarok() const { return stage && stage->hasNoFuel() == 1; }

// Scale that brings tier 0 art up to its normal size: 4 in the usual style, 2 in the ragnarok one,
// and 1 at other tiers. Pedals are multiplied by it, for example 0.6 * 4 = 2.4, while parts inside
// a gauge are divided by it because the gauge itself is enlarged.
float GameLayer::assetFactor() const {
  if (resolutionTier() != 0) return 1.0f;
  return hudStyleRagnarok() ? 2.0f : 4.0f;
}

// Run state is set first, then the nodes are built, and the layout comes last: onScreenResize
// skips null nodes, so one created after it would stay unplaced until the next resize.
bool GameLayer::init() {
  if (!CCLayer::init()) return false;
  RunScreenHooks::releaseKeptScreens();
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  if (selectedStageIndex == stage_id::kNeon) {
    // Under the HUD: the neon world is drawn through this layer.
    postProcess = PostProcess::create("postproc_glow_shader");
    if (postProcess) {
      postProcess->host = contentLayer;
      // hudRoot is added later with the same z of 0. Children of equal z draw in the order they
      // were added, so adding this first is what keeps it under the HUD.
      addChild(postProcess, 0);
    }
  }
  exitDialog = nullptr;
  hudRoot = CCNode::create();
  hudRoot->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // The root sits at the window's centre, so its children use centred coordinates: x runs from
  // -w/2 to w/2 and y from -h/2 to h/2. The layout code relies on this.
  hudRoot->setPosition(CCPoint(win.width / 2, win.height / 2));
  hudControls = CCNode::create();
  hudRoot->addChild(hudControls);

  StageInfo* info = selectedStageInfo();
  newBest = info && info->getBestDistance() == 0;
  challengeRun = stage && stage->getStageId() == stage_id::kChallenge;
  fuel = 100.0f;
  // Without stage info the goal is 0. In a normal run updateDistanceMarkers then finds no distance
  // from 0 up below the goal, and the goal marker stays hidden.
  nextGoalDistance = info ? info->getNextLevelDistance() : 0;
  levelBonus = info ? info->getLevelBonus() : 0;
  gasPressed = brakePressed = false;
  // -1 means that no finger holds the pedal; releasePedalsOf finds the pedal to let go by
  // comparing these ids.
  gasTouchId = brakeTouchId = -1;

  buildHud();
  addChild(hudRoot, 0);
  showLevelComplete(0);
  addCoins(0);
  addGems(0);

  // The attempt is spent here, while the layer is being set up, and not when the run ends.
  if (challengeRun) countChallengeRun();
  createPauseScreen();
  createResultNodes();

  setTouchEnabled(true);
  setKeypadEnabled(true);
  onScreenResize(win);
  return true;
}

// Creates the nodes, leaving most positions to onScreenResize. The buttons must exist before
// hudMenu is filled, and the style and asset factor are read once and handed to the helpers so all
// parts agree.
void GameLayer::buildHud() {
  const bool ragnarok = hudStyleRagnarok();
  const float k = assetFactor();

  pauseButton = ragnarok ? MenuItemButton::create("ragnarok-icon-pause", this, menu_selector(GameLayer::onPauseButton))
                         : MenuItemButton::create("CloseNormal", this, menu_selector(GameLayer::onPauseButton));
  if (pauseButton) {
    pauseButton->setScale(ragnarok ? 0.6f : 0.3f);
    if (!ragnarok) pauseButton->setAnchorPoint(CCPoint(0.2f, 0.2f));
  }
  // Only the desktop family gets this button. onScreenResize also takes its presence as the sign
  // to reserve 500 units instead of 400 for the distance bar.
  if (getDeviceFamily() == kDesktopFamily) {
    fullScreenShown = isFullScreen();
    fullScreenButton =
        MenuItemButton::create(fullScreenShown ? "button-fullscreen-minimize" : "button-fullscreen-maximize", this,
                               menu_selector(GameLayer::onFullScreenButton));
  }

  buildGauges(k, ragnarok);
  nitroButton = NitroButton::create(this, stage);
  if (nitroButton) {
    nitroButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
    CCProgressTimer* gauge = nitroButton->gauge;
    // With no booster in stock the gauge starts empty, unless a burn action is attached to it;
    // then its percentage is left alone.
    if (boosterCount() <= 0 && gauge && !gauge->getActionByTag(NitroButton::kBurnActionTag))
      gauge->setPercentage(0.0f);
  }
  buildStatusPanel(ragnarok);
  buildDistanceBar();
  if (selectedStageIndex == stage_id::kSeasons) {
    seasonLabel = DynamicFont::create(kSeasonBlanks, 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                      CCSizeZero, false);
    if (seasonLabel) {
      seasonLabel->setScale(0.6f);
      seasonLabel->setAnchorPoint(CCPoint(0.5f, 0.0f));
      hudRoot->addChild(seasonLabel);
      setSeasonYearLabel(1);
    }
  }

  // This text and the air time text are children of the layer, not of hudRoot, so their positions
  // count from the window's bottom left corner.
  goalText = SplashText::create(false, 1.1f, 0.0f, CCPoint(400, 330));
  if (goalText) addChild(goalText, 1);
  airTimeText = SplashText::create(false, 1.0f, 5.0f, CCPoint(500, 250));
  if (airTimeText) {
    airTimeText->holdLength = 3.0f;
    addChild(airTimeText, 0);
  }

  hudMenu = CCMenu::create();
  // A CCMenu places itself at the window's centre by default. Inside hudRoot, which is centred
  // already, that would shift every button by half a window.
  hudMenu->setPosition(CCPoint(0, 0));
  if (pauseButton) hudMenu->addChild(pauseButton);
  if (fullScreenButton) hudMenu->addChild(fullScreenButton);
  if (nitroButton) hudMenu->addChild(nitroButton);
  hudControls->addChild(hudMenu);

  buildPedals(k, ragnarok);

  fuelWarning = hudSprite("fuel-warning");
  fuelWarning->setPosition(CCPoint(0, -100));
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(fuelWarning)) rgba->setOpacity(0);
  fuelWarning->setVisible(false);
  hudRoot->addChild(fuelWarning, 0);
}

void GameLayer::buildGauges(float k, bool ragnarok) {
  const std::string prefix = resolutionTier() == 0 ? "lowres-" : "";
  const bool hd = useHDAssets();
  // Adds a needle at the gauge's centre. Nodes rotate about their anchor point, so the anchor
  // marks the pivot within the art: on a 128 by 256 image it would be 66 from the left and 47 from
  // the bottom.
  auto needleIn = [&](CCNode* gauge) {
    CCNode* needle = hudSprite("meter-needle");
    const CCSize size = gauge->getContentSize();
    needle->setPosition(CCPoint(size.width / 2, size.height / 2));
    needle->setAnchorPoint(CCPoint(0.515625f, 0.18359375f));
    // The needle has no "lowres-" variant, while onScreenResize enlarges a tier 0 gauge fourfold.
    // Dividing by k cancels that enlargement for the needle.
    needle->setScale(1.0f / (k * resolutionFactorOf(needle)));
    if (auto* sprite = dynamic_cast<QZSprite*>(needle)) sprite->setBaseScale(1.0f / k);
    gauge->addChild(needle);
    return needle;
  };

  rpmGauge = hudSprite(prefix + "meter-rpm");
  rpmNeedle = needleIn(rpmGauge);
  if (!ragnarok) hudRoot->addChild(rpmGauge);

  const bool overheatGauge = selectedCarIndex == 29 || selectedCarIndex == 14 || selectedCarIndex == 32;
  boostGauge = hudSprite(prefix + (overheatGauge ? "meter-overheat" : "meter-boost"));
  // Car 29 has the overheat gauge but takes the default flame. The flame is also created for a
  // plain boost gauge, so heatWarning exists for every car.
  const char* flame = selectedCarIndex == 14   ? "meter-overheat-electric"
                      : selectedCarIndex == 32 ? "meter-bubble-flame"
                                               : "meter-overheat-flame";
  heatWarning = hudSprite(flame);
  const CCSize gauge = boostGauge->getContentSize();
  // Offsets are in the gauge's own units, hence the division by k. At tier 0 with k = 4 and no HD
  // assets, 71 / 4 = 17.75, times 1.5 gives 26.625 below the centre; at other tiers without HD it
  // is 71.
  float off = (hd ? 142.0f : 71.0f) / k;
  float dx = 5.0f;
  if (resolutionTier() == 0) {
    off *= 1.5f;
    dx = 0.0f;
  }
  heatWarning->setPosition(CCPoint(gauge.width / 2 + 4.0f / k - dx, gauge.height / 2 - off));
  heatWarning->setAnchorPoint(CCPoint(0.5f, 0.0f));
  heatWarning->setScale((hd ? 2.0f : 1.0f) / k);
  heatWarning->setVisible(false);
  boostGauge->addChild(heatWarning);
  boostNeedle = needleIn(boostGauge);
  if (!ragnarok) hudRoot->addChild(boostGauge);
}

// Rows hang down from the panel's origin in steps of 40: fuel at 0, coins at -40, gems at -80 and,
// on toxic or corrosive stages, the toxic meter at -120.
void GameLayer::buildStatusPanel(bool ragnarok) {
  statusPanel = CCNode::create();
  statusPanel->setAnchorPoint(CCPoint(0.0f, 1.0f));

  const bool custom = selectedCarIndex == kCustomVehicleIndex;
  // The engine is asked about only for the custom vehicle; cars 14 and 6 always count as battery
  // driven. In the icon choice below, the ragnarok style wins over battery, and battery over the
  // icon of car 33.
  const bool battery =
      selectedCarIndex == 14 || selectedCarIndex == 6 || (custom && customEngineElectric());
  const char* fuelIcon = ragnarok                 ? "ragnarok-icon-fuel"
                         : battery                ? "fuel-icon-battery"
                         : selectedCarIndex == 33 ? "fuel-hay-bucket"
                                                  : "fuel-icon";
  // The bar receives the address of fuel, not its value, so the field must stay in place as long
  // as the bar uses it. The limits 0 to 100 match the full tank of 100 set in init.
  fuelBar = UIDisplayValueProgressBarNode::create(this, fuelIcon, &fuel, 0.0f, 100.0f);
  if (fuelBar) statusPanel->addChild(fuelBar, 0);
  if (custom && customEngineKind() == kNoBoostEngineKind) {
    // This engine has no boost: the rpm gauge alone, near the centre.
    if (boostGauge) boostGauge->setVisible(false);
    // Hiding the gauge is not enough: onScreenResize reads this flag to move the rpm gauge from
    // its left-hand place to the middle, so it has to be cleared before the first layout.
    showBoostGauge = false;
  }

  const bool lowRes = resolutionTier() == 0;
  fuelDistanceLabel = hudLabel(0.45f, CCPoint(0.5f, 0.5f), CCPoint(94, lowRes ? 0.0f : -0.5f));
  if (fuelDistanceLabel) statusPanel->addChild(fuelDistanceLabel);

  CCNode* coinIcon = hudSprite(ragnarok ? "ragnarok-icon-coin" : "coin-icon", 0.6f);
  coinIcon->setPosition(CCPoint(0, -40));
  statusPanel->addChild(coinIcon);
  coinCounter = hudLabel(0.6f, CCPoint(0.0f, 0.5f), CCPoint(30, -40));
  if (coinCounter) statusPanel->addChild(coinCounter);
  hudRoot->addChild(statusPanel);

  gemPulse = 0.0f;
  CCNode* gemIcon = hudSprite("diamond", 0.6f);
  gemIcon->setPosition(CCPoint(0, -80));
  statusPanel->addChild(gemIcon);
  gemCounter = hudLabel(0.6f, CCPoint(0.0f, 0.5f), CCPoint(30, -80));
  if (gemCounter) statusPanel->addChild(gemCounter);
  if (auto* coins = dynamic_cast<CCLabelBMFont*>(coinCounter)) coins->setString("0");
  if (auto* gems = dynamic_cast<CCLabelBMFont*>(gemCounter)) gems->setString("0");

  const bool nuclear = stage && stage->isToxic();
  // Nuclear takes precedence, so a stage that is both toxic and corrosive gets one meter, with the
  // nuclear icon and colour. Both kinds share the same warning art.
  const bool factory = !nuclear && stage && stage->isCorrosive();
  if (nuclear || factory) {
    toxicMeter = UIDisplayValueProgressBarNode::create(this, nuclear ? "nuclear-toxic-icon" : "factory-toxic-icon",
                                                       &toxicAmount, 0.0f, 100.0f);
    if (toxicMeter) {
      toxicMeter->fixedColor = nuclear ? ccColor3B{0, 150, 0} : ccColor3B{150, 50, 50};
      toxicMeter->setPosition(CCPoint(0, -120));
      statusPanel->addChild(toxicMeter, 0);
    }
    toxicWarning = hudSprite("nuclear-toxic-warning");
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(toxicWarning)) rgba->setOpacity(0);
    toxicWarning->setVisible(false);
    hudRoot->addChild(toxicWarning, 0);
  }
}

void GameLayer::buildPedals(float k, bool ragnarok) {
  const std::string prefix = resolutionTier() == 0 ? "lowres-" : "";
  const std::string gas = ragnarok ? "ragnarok-pedal-gas" : "pedal-gas-normal";
  const std::string gasDown = ragnarok ? "ragnarok-pedal-gas" : "pedal-gas-pressed";
  const std::string brake = ragnarok ? "ragnarok-pedal-brake" : "pedal-brake-normal";
  const std::string brakeDown = ragnarok ? "ragnarok-pedal-brake" : "pedal-brake-pressed";
  gasPedal = hudSprite(prefix + gas, 0.6f * k);
  gasPedalPressed = hudSprite(prefix + gasDown, 0.6f * k);
  brakePedal = hudSprite(prefix + brake, 0.6f * k);
  brakePedalPressed = hudSprite(prefix + brakeDown, 0.6f * k);
  // Gas is anchored at its bottom right corner and brake at its bottom left, so whatever their
  // scale they grow inwards from the window's edges.
  gasPedal->setAnchorPoint(CCPoint(1, 0));
  gasPedalPressed->setAnchorPoint(CCPoint(1, 0));
  brakePedal->setAnchorPoint(CCPoint(0, 0));
  brakePedalPressed->setAnchorPoint(CCPoint(0, 0));
  gasPedalPressed->setVisible(false);
  brakePedalPressed->setVisible(false);
  for (CCNode* pedal : {gasPedal, gasPedalPressed, brakePedal, brakePedalPressed}) {
    // The ragnarok art is the same for both states, so opacity alone tells them apart: 200 when
    // pressed, 80 when not.
    if (ragnarok) {
      const bool pressed = pedal == gasPedalPressed || pedal == brakePedalPressed;
      if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(pedal)) rgba->setOpacity(pressed ? 200 : 80);
    }
    // z 5 draws the pedals over hudMenu, which is in the same parent at z 0.
    hudControls->addChild(pedal, 5);
  }
}

void GameLayer::onScreenResize(const CCSize& size) {
  CCNode::onScreenResize(size);
  const float w = size.width;
  const float h = size.height;
  const bool ragnarok = hudStyleRagnarok();
  const bool wide = aspectRatio > 2.0f;
  const int family = getDeviceFamily();
  if (hudRoot) hudRoot->setPosition(CCPoint(w / 2, h / 2));

  if (distanceBar) {
    // A narrow window shrinks the bar and shifts it right, clear of the status panel.
    const float width = fullScreenButton ? 500.0f : 400.0f;
    // Without the full screen button the bar needs 400 units, so it shrinks once the window is
    // narrower than 800. At w = 700 the room is 300: scale is 0.75 * 0.66 + 0.33 = 0.825, shift is
    // 50, and the bar stands at x = -150.
    const float room = w - 400.0f;
    float scale = 1.0f;
    float shift = 0.0f;
    if (width > room) {
      scale = room / width * 0.66f + 0.33f;
      shift = (400.0f - room) / 2.0f;
    }
    distanceBar->setScale(scale);
    distanceBar->setPosition(CCPoint(shift - 200.0f, h / 2 - 5.0f - 10.0f * scale));
  }
  if (seasonLabel) seasonLabel->setPosition(CCPoint(0, h / 2 - 65));

  const float margin = wide ? 40.0f : 20.0f;
  const float pedalY = ragnarok ? 20.0f - h / 2 : -h / 2;
  for (CCNode* pedal : {gasPedal, gasPedalPressed})
    if (pedal) pedal->setPosition(CCPoint(w / 2 - margin, pedalY));
  for (CCNode* pedal : {brakePedal, brakePedalPressed})
    if (pedal) pedal->setPosition(CCPoint(margin - w / 2, pedalY));

  if (!ragnarok && rpmGauge && boostGauge) {
    // Gauges shrink with windows narrower than 800 and never grow beyond that size. At w = 600, s
    // is 0.75, the scale 0.4125 (1.65 at tier 0), and the gauges stand 63.75 to either side of the
    // centre.
    const float s = std::clamp(w / 800.0f, 0.0f, 1.0f);
    float g = s * 0.55f;
    if (resolutionTier() == 0) g *= 4.0f;
    rpmGauge->setScale(g);
    boostGauge->setScale(g);
    rpmGauge->setPosition(CCPoint(-85.0f * s, -185.0f));
    boostGauge->setPosition(CCPoint(85.0f * s, -185.0f));
    if (!showBoostGauge) {
      rpmGauge->setPosition(CCPoint(s, -185.0f));
      boostGauge->setVisible(false);
    }
  }

  if (statusPanel) {
    if (family == kConsoleFamily) {
      statusPanel->setPosition(CCPoint(40 - w / 2, h / 2 - 28));
    } else {
      statusPanel->setPosition(CCPoint((wide ? 65.0f : 25.0f) - w / 2, h / 2 - 20));
    }
  }
  if (pauseButton) {
    pauseButton->setPosition(CCPoint(wide ? w / 2 - 90 : w / 2 - 50, h / 2 - 50));
    if (family == kConsoleFamily) pauseButton->setVisible(false);
  }
  if (fullScreenButton) {
    fullScreenButton->setPosition(CCPoint(w / 2 - 90, h / 2 - 45));
    fullScreenButton->setScale(family == kConsoleFamily ? 0.65f : 0.75f);
  }
  // Layer coordinates again, so the middle is w / 2 and not 0. At w = 800 these two lines give x =
  // 400 and x = 500, the positions the texts were created with.
  if (goalText) goalText->setPosition(CCPoint(w / 2, 330));
  if (airTimeText) airTimeText->setPosition(CCPoint(w / 2 + 100.0f * w / 800.0f, 250));
  if (pauseScreen) pauseScreen->setPosition(CCPoint(w / 2, h / 2 + 35));
  if (resultContainer) {
    resultContainer->setScale(std::clamp(w / 800.0f, 0.0f, 1.0f));
    resultContainer->setPosition(CCPoint(w / 2, 240));
  }
  restoreRenderTexture = true;
  // Has to follow the pedal and gauge placement above, since it reads their bounding boxes.
  placeNitroButton();
}

void GameLayer::placeNitroButton() {
  if (!nitroButton || !brakePedal) return;
  // Bounding boxes are in the parent's coordinates. The pedal, the rpm gauge and the button have
  // different parents, but hudControls and hudMenu both sit at (0, 0) in hudRoot, so the numbers
  // can be mixed. Moving or scaling either container would break this.
  const CCRect pedal = brakePedal->boundingBox();
  const bool ragnarok = hudStyleRagnarok();
  float x = ragnarok ? pedal.getMaxX() + 50.0f : (rpmGauge ? rpmGauge->boundingBox().getMinX() : 0.0f);
  float y = pedal.getMaxY() - 20.0f;
  if (resolutionTier() != 0) x -= 10.0f;
  // Keep it off the pedal: nudge it when the two would overlap.
  const CCRect pedalFromCentre(pedal.getMidX(), pedal.getMidY(), pedal.size.width, pedal.size.height);
  CCRect button = nitroButton->boundingBox();
  button.origin = CCPoint(x, y - 15.0f);
  if (pedalFromCentre.intersectsRect(button)) {
    x += 10.0f;
    y += 10.0f;
  }
  nitroButton->setPosition(CCPoint(x, y - 15.0f));
}

// ---- touch pedals ----

void GameLayer::pressPedalAt(int touchId, const CCPoint& location) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // y counts upwards from the bottom, so this cuts off the top 100 units, where the HUD's buttons
  // and bars are. A finger that slides up there keeps the pedal it already holds.
  if (location.y >= win.height - kTopDeadZone) return;
  // In a window 800 wide, gas is right of 580 and brake left of 220; between them nothing changes,
  // so a finger drifting to the middle keeps its pedal. In windows narrower than 440 the regions
  // overlap and gas wins, being tested first.
  if (location.x > win.width - kPedalRegion) {
    // A finger that slid over from the brake lets it go first, so one finger never holds both
    // pedals.
    if (brakeTouchId == touchId) {
      brakeTouchId = -1;
      brakePressed = false;
    }
    gasTouchId = touchId;
    gasPressed = true;
  } else if (location.x < kPedalRegion) {
    if (gasTouchId == touchId) {
      gasTouchId = -1;
      gasPressed = false;
    }
    brakeTouchId = touchId;
    brakePressed = true;
  }
}

// Matches by id, so lifting a finger that owns no pedal, such as one that tapped a button, changes
// nothing. Input is cleared in every display mode; only hiding the pressed art depends on it.
void GameLayer::releasePedalsOf(int touchId) {
  if (touchId == brakeTouchId) {
    if (displayMode == 0 && brakePedalPressed) brakePedalPressed->setVisible(false);
    if (brakePedal) brakePedal->setVisible(true);
    brakeTouchId = -1;
    brakePressed = false;
  }
  if (touchId == gasTouchId) {
    if (displayMode == 0 && gasPedalPressed) gasPedalPressed->setVisible(false);
    if (gasPedal) gasPedal->setVisible(true);
    gasTouchId = -1;
    gasPressed = false;
  }
}

void GameLayer::ccTouchesBegan(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    // View coordinates run down from the top; convertToGL flips them to run upwards, which the
    // dead zone test in pressPedalAt expects.
    pressPedalAt(touch->getID(), CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()));
  }
}

// Moves are handled as fresh presses, which lets a finger slide from one pedal to the other
// without lifting.
void GameLayer::ccTouchesMoved(CCSet* touches, CCEvent* event) { ccTouchesBegan(touches, event); }

void GameLayer::ccTouchesEnded(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) releasePedalsOf(static_cast<CCTouch*>(object)->getID());
  // Checked once after all the touches are released, so several fingers lifted together answer the
  // prompt a single time.
  if (continuePromptShown) {
    if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/click.ogg");
    exitRequested = true;
    shareText(false);
  }
}

// A cancelled touch will send no end event, so it must release its pedal here or the pedal would
// stay pressed. It also answers the continue prompt, as a lifted finger does.
void GameLayer::ccTouchesCancelled(CCSet* touches, CCEvent* event) { ccTouchesEnded(touches, event); }

void GameLayer::onFullScreenButton(CCObject*) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/click.ogg");
  // The switch is handed to the UI thread instead of being made inside the menu callback. The
  // button's icon and fullScreenShown are not changed here.
  runOnUIThread([] { toggleFullScreen(); });
}

bool GameLayer::customEngineElectric() { return vehicleIsElectric(car); }
// Without a car the kind is 0, which differs from kNoBoostEngineKind, so the boost gauge stays.
int GameLayer::customEngineKind() { return car ? car->getEngineSoundKind() : 0; }

void GameLayer::countChallengeRun() {
  if (ChallengeEngine* engine = ChallengeEngine::getInstance()) engine->dayCheckEnabled = false;
  // The menus start a challenge only with an attempt left; never count below none.
  challengeFreeAttempts = std::max(challengeFreeAttempts - 1, 0);
  // The spent attempt is saved before the run count is touched, and the second save below stores
  // the count.
  saveChallengeCounters();
  // Stops at INT_MAX, because adding one to it would overflow a signed int, which is undefined
  // behaviour.
  challengeRunCount = challengeRunCount == INT_MAX ? INT_MAX : challengeRunCount + 1;
  saveChallengeCounters();
}

// Saved as progress is: the live tile is refreshed too.
void GameLayer::saveChallengeCounters() { SaveData::save(true); }
