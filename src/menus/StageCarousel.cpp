// The STAGE tab's carousel: drag, fling with a spring at both ends, easing
// onto the selection, the placement of every entry by its distance to the
// middle, and the touches that drag, step or activate.
#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "gameplay/GameController.h"
#include "menus/CarouselFit.h"
#include "menus/GarageUnlockChest.h"
#include "menus/MainMenuSelectStageLayer.h"

using namespace cocos2d;

namespace {

constexpr float kEntrySpacing = kCarouselCardSpacing;
constexpr float kCarouselY = 250.0f;
constexpr float kCentreBand = 200.0f;
constexpr float kTouchBottom = 170.0f;
constexpr float kTouchTop = 400.0f;
constexpr float kPointsPerEntry = 200.0f;
constexpr float kDragStart = 3.0f;
constexpr float kTapSlop = 20.0f;
constexpr float kLongPress = 0.3f;

// Truncation cuts toward zero, so -0.5 becomes -0.001 and then entry 0. An exact half stays with
// the lower entry: 1.5 gives 1, while 1.6 gives 2.
int nearestEntry(float position) { return static_cast<int>(std::trunc(position + 0.499f)); }

float windowCentreX() { return CCDirector::sharedDirector()->getWinSize().width * 0.5f; }
// The touch bands and the drag follow the cards in a narrow window.
float fit() { return carouselFit(CCDirector::sharedDirector()->getWinSize().width); }

}  // namespace

// The position is counted in entries, 1.5 being halfway between entries 1 and 2. At most one thing
// moves it per call: the fling, the drag, or the easing onto the selection. A finger that is down
// but has not dragged yet leaves the easing running.
void MainMenuSelectStageLayer::updateCarousel(float dt) {
  const int count = entryCount();
  float& p = carouselPosition;
  float& v = flingVelocity;
  // A drag raises pressTime above zero, which holds the fling back until ccTouchesEnded clears it.
  const bool flinging = std::fabs(v) > 0.3f && pressTime == 0 && !snapping;
  if (flinging) {
    // The decay is per call: a speed of 10 falls below 0.3 after 49 calls, having moved the
    // carousel about 1.3 entries when no end is reached.
    v *= 0.93f;
    if (p < 0) {
      // The spring at the left end: with p = -0.2 and v = -1 the pull adds 2, and the now positive
      // speed is replaced by 0.8, a return in proportion to the overshoot. The right end mirrors
      // this.
      v -= p * 10;
      if (v > 0) v = -4 * p;
    } else if (const float over = p + 1 - count; over > 0) {
      v -= over * 10;
      if (v < 0) v = -4 * over;
    }
    p += v * 0.01f;
    // The selection follows the fling, so the easing that takes over afterwards has a near target.
    // While it may not change, the position still moves and later eases back.
    if (selectionMayChange()) {
      const int whole = static_cast<int>(std::trunc(p));
      selectedStageIndex = whole + 0.499f > 0 ? nearestEntry(p) : 0;
      if (selectedStageIndex >= count) selectedStageIndex = count - 1;
    }
  }

  if (trackedTouchId != -1 && dragTouchId != -1) {
    // Closes three quarters of the gap to the finger per call: a gap of 1 becomes 0.25, then
    // 0.0625.
    if (!flinging) p += (dragTarget - p) * 0.75f;
    pressTime += dt;
  } else if (!flinging) {
    // Capped: a long frame lands on the selection instead of past it.
    const float step = std::min(dt * 10.0f, 1.0f);
    p += (selectedStageIndex - p) * step;
    if (snapping && std::fabs(p - selectedStageIndex) < 0.1f) snapping = false;
  }
  // The lower limit keeps nearestEntry from yielding a negative index.
  p = std::max(p, -0.5f);
}

void MainMenuSelectStageLayer::placeEntries() {
  const float width = CCDirector::sharedDirector()->getWinSize().width;
  const float fit = carouselFit(width);
  const int centre = std::max(nearestEntry(carouselPosition), 0);
  for (int i = 0; i < entryCount(); ++i) {
    StageEntry& entry = entries[static_cast<std::size_t>(i)];
    entry.offset = i - carouselPosition;
    if (!entry.container) continue;
    const float distance = std::fabs(entry.offset);
    entry.container->setPosition(CCPoint(width * 0.5f + entry.offset * kEntrySpacing * fit, kCarouselY));
    // Gives 0.7 in the middle, 0.55 half an entry away and 0.4 from one entry on, each times the
    // window's fit.
    float scale = std::clamp(0.7f - distance * 0.3f, 0.4f, 0.7f) * fit;
    if (i == centre && pressed && pressTime < kLongPress) scale *= 1.02f;
    entry.container->setScale(scale);
    if (entry.iconSprite)
      entry.iconSprite->setOpacity(static_cast<GLubyte>(255 * std::max(0.5f, 1 - distance)));
    if (keyboardPresent && entry.focusSprite)
      entry.focusSprite->setVisible(mFocus == kFocusContent && !mModal && i == selectedStageIndex);
  }
  if (!entries.empty() && entries[0].feeLabel) entries[0].feeLabel->setVisible(centre == 0);
}

void MainMenuSelectStageLayer::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (!isTouchEnabled()) return;
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    // A new touch stops the fling even when it lies outside the band or another finger is already
    // tracked.
    flingVelocity = 0;
    const CCPoint at = touch->getLocation();
    if (trackedTouchId != -1 || at.y <= kTouchBottom || at.y >= kTouchTop) continue;
    trackedTouchId = touch->getID();
    touchStartPoint = at;
    pressTime = 0;
    dragStartPosition = dragTarget = carouselPosition;
    pressed = std::fabs(at.x - windowCentreX()) < kCentreBand * fit();
  }
}

void MainMenuSelectStageLayer::ccTouchesMoved(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    if (touch->getID() != trackedTouchId) continue;
    const float moved = touch->getPreviousLocationInView().x - touch->getLocationInView().x;
    // A smoothed speed, positive for a finger moving left. From rest, steps of 10 points give 3,
    // 5.1 and 6.57, so a single jerky event does not decide the fling.
    flingVelocity += (moved - flingVelocity) * 0.3f;
    const CCPoint at = touch->getLocation();
    if (at.getDistance(touchStartPoint) > kDragStart) {
      // At a fit of 1, moving 100 points left adds half an entry. The limits let each end be
      // pulled half an entry past its last card.
      dragTarget = std::clamp((touchStartPoint.x - at.x) / (kPointsPerEntry * fit()) + dragStartPosition, -0.5f,
                              entryCount() - 0.5f);
      dragTouchId = trackedTouchId;
    }
    if (std::fabs(at.x - touchStartPoint.x) > kTapSlop) pressed = false;
  }
}

void MainMenuSelectStageLayer::ccTouchesEnded(CCSet* touches, CCEvent*) {
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    if (touch->getID() != trackedTouchId) continue;
    trackedTouchId = dragTouchId = -1;
    const CCPoint at = touch->getLocation();
    const float fromCentre = at.x - windowCentreX();
    bool clamp = true;
    // pressTime grows in updateCarousel only during a drag, so a finger held still ends in one of
    // the tap branches.
    if (pressTime >= kLongPress || at.getDistance(touchStartPoint) >= kTapSlop) {
      if (selectionMayChange()) selectedStageIndex = nearestEntry(carouselPosition);
    } else if (std::fabs(fromCentre) < kCentreBand * fit()) {
      ChallengeEngine* challenge = ChallengeEngine::getInstance();
      if (tapHitsGiftChest(at)) {
        openGiftChest();
        clamp = false;
      } else if (challenge->canOfferVideo() && videoBonusButton && challenge->serverTimeKnown && tapHitsVideoButton(at)) {
        // The button takes one tap per screen life; later taps do nothing at all.
        if (challenge->canOfferVideo() && videoBonusArmed) {
          videoBonusArmed = false;
          playMenuClick();
          startChallengeVideo();
        }
        clamp = false;
      } else {
        activateStage();
      }
    } else if (std::fabs(fromCentre) > kCentreBand * fit()) {
      playMenuClick();
      // May step to -1 or past the last entry; the clamp below brings it back. The snapping flag
      // keeps speed left over from a slightly moving tap from starting a fling before the step is
      // nearly done.
      if (selectionMayChange()) selectedStageIndex += fromCentre < 0 ? -1 : 1;
      snapping = true;
    } else if (selectionMayChange()) {
      // Exactly on a band edge: settles as a drag does.
      selectedStageIndex = nearestEntry(carouselPosition);
    }
    if (clamp) {
      // The upper bound comes first: with no entries it gives -1, which the next line turns into
      // 0.
      if (selectedStageIndex >= entryCount() && selectionMayChange()) selectedStageIndex = entryCount() - 1;
      if (selectedStageIndex < 0) selectedStageIndex = 0;
    }
    pressTime = 0;
    pressed = false;
  }
}

bool MainMenuSelectStageLayer::tapHitsGiftChest(const CCPoint& location) const {
  if (selectedStageIndex < 0 || selectedStageIndex >= entryCount()) return false;
  const StageEntry& entry = entries[static_cast<std::size_t>(selectedStageIndex)];
  if (!entry.giftChest || !entry.container) return false;
  // A bounding box is in its parent's space, so the point is converted into the container's, which
  // takes the carousel's placement and scaling into account.
  return entry.giftChest->boundingBox().containsPoint(entry.container->convertToNodeSpace(location));
}

bool MainMenuSelectStageLayer::tapHitsVideoButton(const CCPoint& location) const {
  if (selectedStageIndex < 0 || selectedStageIndex >= entryCount()) return false;
  const StageEntry& entry = entries[static_cast<std::size_t>(selectedStageIndex)];
  if (!entry.videoButton || !entry.container) return false;
  return entry.videoButton->boundingBox().containsPoint(entry.container->convertToNodeSpace(location));
}
