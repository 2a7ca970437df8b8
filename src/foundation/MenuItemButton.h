#pragma once
// The one push button of every menu, dialog and shop row: a menu item with a
// single picture that grows springily and greys while pressed, a disabled
// look chosen by flags, an optional caption, icon and focus icon.
#include <vector>

#include "cocos2d.h"

class MenuItemButton : public cocos2d::CCMenuItem {
 public:
  static MenuItemButton* create(const char* spriteName, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector);
  ~MenuItemButton() override;

  // Always true; a picture that cannot be loaded leaves the button without one.
  bool initWithSprite(const char* spriteName, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  // Colour and opacity belong to the picture only.
  void setColor(const cocos2d::ccColor3B& color) override;
  const cocos2d::ccColor3B& getColor() override;
  GLubyte getOpacity() override;
  void setOpacity(GLubyte opacity) override;
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() override { return false; }

  virtual cocos2d::CCNode* getImage() { return image; }
  virtual void setImage(cocos2d::CCNode* node);
  virtual void setValue(cocos2d::CCNode* node) { caption = node; }
  virtual cocos2d::CCNode* getValue() { return caption; }
  virtual void setIconTexture(const char* fileName);
  virtual void setFocusNodeOnce(cocos2d::CCSprite* sprite);
  virtual void setFocusVisible(bool visible);
  virtual void updateImageVisibility();

  // Shrinks the caption (never grows it) to at most `room` wide, so a long
  // or translated caption stays on the button.
  void fitCaption(float room);
  // How much of its own size fitCaption has left the caption (1 when it
  // fitted): a caption squeezed far down is hard to read in that language.
  float captionFit = 1.0f;

  // The focus frame shown while keyboard or gamepad navigation rests here.
  void setIcon(const char* spriteName, bool flipX);

  // A child drawn beyond the button's rectangle that presses it as well
  // (the price plate under a shop tile).
  void addPressablePart(cocos2d::CCNode* part);
  // The button's rectangle and the boxes of its pressable parts.
  cocos2d::CCRect touchArea() override;

  static constexpr cocos2d::ccColor3B kPressedTint{172, 172, 172};
  static constexpr cocos2d::ccColor3B kNormal{255, 255, 255};
  static constexpr cocos2d::ccColor3B kDisabledCaption{126, 126, 126};
  static constexpr cocos2d::ccColor3B kDisabledImage{80, 80, 80};
  static constexpr int kImageTag = 1;

  cocos2d::CCNode* image = nullptr;
  cocos2d::CCNode* caption = nullptr;      // not owned; the owner adds it
  cocos2d::CCSprite* iconSprite = nullptr;  // not owned
  cocos2d::CCSprite* focusIcon = nullptr;   // a child
  std::vector<cocos2d::CCNode*> pressableParts;  // children
  bool dimCaptionWhenDisabled = false;
  bool dimImageWhenDisabled = false;
  bool keepColorOnPress = false;
  bool keepColorOnRelease = false;
  bool scaleOnPress = true;
  bool baseScalePending = true;
  float baseScaleX = 1.0f;
  float baseScaleY = 1.0f;

 private:
  // The picture's colour interface; null without a picture or for a plain node.
  cocos2d::CCRGBAProtocol* imageColor() const;
  void animateScaleTo(float scaleX, float scaleY);
};
