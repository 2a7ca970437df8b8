#pragma once
// A sprite that loads the file variant of its base name that the device uses
// and keeps the on-screen size independent of it: its scale setters multiply
// by the resolution factor (0.5 for HD art, 2 for low-resolution art).
#include "cocos2d.h"

class QZSprite : public cocos2d::CCSprite {
 public:
  // Null when no variant of the image exists. Node scale = resolution factor.
  static QZSprite* create(const char* baseName);

  ~QZSprite() override;

  // Whether the HD variant was loaded (parallax layers double such sprites).
  virtual bool isFlagged() { return hdLoaded; }
  // Sets the node scale as given, without the resolution factor.
  virtual void setBaseScale(float scale);

  using cocos2d::CCSprite::initWithFile;
  // Loads the variant of a base name (no extension); false when none exists.
  bool initWithFile(const char* baseName) override;

  using cocos2d::CCSprite::setScale;
  void setScale(float scale) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;

  float resolutionFactor = 1.0f;
  bool hdLoaded = false;

  // The content size in the normal art's units, whichever variant loaded.
  cocos2d::CCSize normalContentSize() const {
    return cocos2d::CCSize(getContentSize().width * resolutionFactor, getContentSize().height * resolutionFactor);
  }
  // Set by physics sprites; the vehicles' dirt overlay picks its scale by it.
  bool isPhysicsSprite = false;

 protected:
  // Shared create: init through the virtual table, autorelease, setScale(1).
  template <class T>
  static T* createInitialized(T* sprite, const char* baseName) {
    if (!sprite->initWithFile(baseName)) {
      delete sprite;
      return nullptr;
    }
    sprite->autorelease();
    sprite->setScale(1.0f);
    return sprite;
  }
};

// Reads back the scale it was given, without the resolution factor.
class QZSprite2 : public QZSprite {
 public:
  static QZSprite2* create(const char* baseName);
  float getScale() const override { return m_fScaleX / resolutionFactor; }
  float getScaleX() const override { return m_fScaleX / resolutionFactor; }
  float getScaleY() const override { return m_fScaleY / resolutionFactor; }
};

// Stretches a sprite so its picture covers the area exactly (in the parent's
// points), whichever art variant it shows: a QZSprite's own scale setters
// would apply the variant's factor on top.
void stretchToCover(cocos2d::CCSprite* sprite, const cocos2d::CCSize& area);

// The pulsing glow behind a selected garage part.
class QZHighlight : public QZSprite {
 public:
  static QZHighlight* create();
  // Repeats: swell by 2.2 with a back-out ease and fade out over 1.31 s,
  // then snap back to baseScale.
  cocos2d::CCAction* runPulse();

  float baseScale = 1.0f;
};
