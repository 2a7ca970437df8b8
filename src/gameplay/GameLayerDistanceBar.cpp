// The distance bar at the top of the HUD: a strip of strokes scrolling under
// a fixed pointer with the run's distance, and the goal and record markers,
// which ride on the strip once within reach and park at its right end before.
#include <cmath>
#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/GameState.h"
#include "foundation/QZSprite.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameLayer.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr int kStrokeCount = 9;
constexpr float kPointerX = 50.0f;    // where on the bar the run's distance stands
constexpr float kReach = 350.0f;      // metres ahead the strip shows
constexpr float kParkingX = 430.0f;   // the bar's right end
constexpr const char* kBlanks = "                             ";  // room for the longest label

CCLabelBMFont* barLabel(const CCPoint& position) {
  CCLabelBMFont* label = createBitmapLabel(kBlanks, 1000.0f, false);
  if (!label) return nullptr;
  label->setScale(label->getScale() * 0.6f);
  label->setAnchorPoint(CCPoint(0.5f, 0.0f));
  label->setPosition(position);
  return label;
}

CCNode* pointerArrow(const CCPoint& position) {
  QZSprite* arrow = QZSprite::create("pointer_arrow");
  if (!arrow) {
    CCLog("Distance bar: pointer art missing");
    return CCNode::create();
  }
  arrow->setAnchorPoint(CCPoint(0.5f, 0.0f));
  arrow->setScale(0.25f);
  arrow->setPosition(position);
  return arrow;
}

// A marker: icon, arrow and label, hidden until placed.
CCNode* marker(const char* icon, float iconScale, CCLabelBMFont** label, CCNode** arrow) {
  CCNode* node = CCNode::create();
  if (QZSprite* sprite = QZSprite::create(icon)) {
    sprite->setScale(iconScale);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    sprite->setPosition(CCPoint(0, -30));
    node->addChild(sprite);
  } else {
    CCLog("Distance bar: marker art missing (%s)", icon);
  }
  *arrow = pointerArrow(CCPoint(0, -10));
  node->addChild(*arrow);
  *label = barLabel(CCPoint(30, -60));
  if (*label) node->addChild(*label);
  node->setVisible(false);
  return node;
}

// `shown` is what the label shows now; it is laid out only when that changes.
void setMetres(CCLabelBMFont* label, int& shown, int metres) {
  if (!label || shown == metres) return;
  shown = metres;
  label->setString((std::to_string(metres) + "m").c_str());
}

}  // namespace

void GameLayer::buildDistanceBar() {
  // New labels and strokes: nothing shown or placed yet.
  recordLabelMetres = goalLabelMetres = barDistanceLabelMetres = barStrokeBlock = kNoMetresShown;
  distanceBar = CCNode::create();
  barScroll = ScrollViewEx::create(CCSize(400, 100), true);
  if (barScroll) {
    barScroll->setPosition(CCPoint(200, 0));
    barScroll->scrollbarVisible = false;
    // A display, not a list: a drag would only shift it until the next frame,
    // and its touch priority would take taps from the buttons it overlaps.
    barScroll->lock();
    distanceBar->addChild(barScroll);
  }
  static constexpr int kPattern[4] = {0, 2, 1, 2};
  for (int i = 0; i < kStrokeCount; ++i) {
    const std::string name = "dst_stroke" + std::to_string(kPattern[i % 4]);
    QZSprite* stroke = QZSprite::create(name.c_str());
    if (!stroke) {
      CCLog("Distance bar: stroke art missing (%s)", name.c_str());
      barStrokes[i] = nullptr;
      continue;
    }
    // 100 units wide whatever the art's pixel size.
    const float pixels = stroke->getTexture() ? stroke->getTexture()->getPixelsWide() : 0.0f;
    if (pixels > 0) stroke->setBaseScale(100.0f / pixels);
    stroke->setAnchorPoint(CCPoint(0, 0));
    stroke->setPosition(CCPoint(static_cast<float>(i - 1) * 100.0f, 0));
    if (barScroll) barScroll->addChild(stroke);
    barStrokes[i] = stroke;
  }
  barTrack = CCNode::create();
  distanceBar->addChild(barTrack);

  const bool ragnarok = hudStyleRagnarok();
  recordMarker = marker(ragnarok ? "ragnarok-icon-trophy" : "icon-highscore", ragnarok ? 0.6f : 0.4f, &recordLabel,
                        &recordArrow);
  goalMarker = marker("icon-milestone", 0.4f, &goalLabel, &goalArrow);
  distanceBar->addChild(recordMarker);
  distanceBar->addChild(goalMarker);

  barDistanceLabel = barLabel(CCPoint(kPointerX, -50));
  if (barDistanceLabel) distanceBar->addChild(barDistanceLabel);
  distanceBar->addChild(pointerArrow(CCPoint(kPointerX, -10)));
  hudRoot->addChild(distanceBar);
  scrollDistanceBar(0.0f);
}

void GameLayer::scrollDistanceBar(float metres) {
  barDistance = metres;
  if (barTrack) barTrack->setPosition(CCPoint(kPointerX - metres, 0));
  if (barScroll) barScroll->setContentOffset(CCPoint(-150.0f - metres, 0), false);
  // The strokes repeat every 400 m: keep nine of them around the stretch shown.
  const int q = static_cast<int>(std::trunc(std::trunc(metres / 100.0f) / 4.0f));
  if (q == barStrokeBlock) return;  // placed already: left still, they need no new transform
  barStrokeBlock = q;
  for (int i = 0; i < kStrokeCount; ++i)
    if (barStrokes[i]) barStrokes[i]->setPositionX(static_cast<float>(4 * q - 1 + i) * 100.0f);
}

void GameLayer::moveMarker(CCNode* marker, CCNode* parent, int z) {
  if (!marker || !parent || marker->getParent() == parent) return;
  marker->retain();  // alive between the two parents
  if (marker->getParent()) marker->removeFromParentAndCleanup(false);
  parent->addChild(marker, z);
  marker->release();
}

void GameLayer::updateDistanceMarkers() {
  if (!distanceBar) return;
  setMetres(barDistanceLabel, barDistanceLabelMetres, distance);
  const float reach = static_cast<float>(distance) + kReach;

  bool goalShown = false;
  int goal = 0;
  if (challengeRun) {
    ChallengeEngine* engine = ChallengeEngine::instance;
    goalShown = !(engine && engine->completed);
    goal = challengeGoal;
  } else {
    goalShown = distance < nextGoalDistance;
    goal = nextGoalDistance;
  }
  recordParkingY = 20.0f;
  if (goalShown) {
    setMetres(goalLabel, goalLabelMetres, goal);
    const bool close = static_cast<float>(goal) < reach;
    if (close) {
      moveMarker(goalMarker, barTrack, 1);
      goalMarker->setPosition(CCPoint(static_cast<float>(goal), 0));
    } else {
      moveMarker(goalMarker, distanceBar, 0);
      goalMarker->setPosition(CCPoint(kParkingX, 20));
      recordParkingY = -20.0f;
    }
    if (goalLabel) goalLabel->setVisible(!close);
    if (goalArrow) goalArrow->setVisible(close);
  }
  if (goalMarker) goalMarker->setVisible(goalShown);

  StageInfo* info = selectedStageInfo();
  const int best = info ? info->getVehicleBest(selectedCarIndex) : 0;
  const bool recordShown = best > 0 && distance < best;
  if (recordShown) {
    setMetres(recordLabel, recordLabelMetres, best);
    const bool close = static_cast<float>(best) < reach;
    if (close) {
      moveMarker(recordMarker, barTrack, 0);
      recordMarker->setPosition(CCPoint(static_cast<float>(best), 0));
    } else {
      moveMarker(recordMarker, distanceBar, 0);
      recordMarker->setPosition(CCPoint(kParkingX, recordParkingY));
    }
    if (recordLabel) recordLabel->setVisible(!close);
    if (recordArrow) recordArrow->setVisible(close);
  }
  if (recordMarker) recordMarker->setVisible(recordShown);
}
