#pragma once
// A card of the chest screen's grid: where it rests in the grid, and the
// scales it has there and when zoomed.
#include "foundation/QZSprite.h"

// A part card's scales; a coin pile has its own.
inline constexpr float kCardGridScale = 0.3f;
inline constexpr float kCardZoomScale = 0.7f;

class CardGridItem : public QZSprite {
 public:
  CardGridItem() { resolutionFactor = 1.0f; }

  virtual void setGridPosition(const cocos2d::CCPoint& position) { gridPosition = position; }
  virtual cocos2d::CCPoint getGridPosition() const { return gridPosition; }
  virtual float getGridScale() const { return kCardGridScale; }
  virtual float getZoomScale() const { return kCardZoomScale; }

  cocos2d::CCPoint gridPosition{0, 0};
};
