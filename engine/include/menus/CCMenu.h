#pragma once
// A layer of menu items. It sits at the window centre and its items are
// placed relative to it. As a targeted touch delegate (priority -128,
// swallowing) it takes a touch that begins on its topmost enabled, visible
// item; moves reselect, the end activates, a cancel unselects. A disabled
// menu, or one that is itself or under an invisible node, takes no touch.
// The touch handlers are public so a scroll view can drive the menu. Any
// node may decorate a menu; only menu items take touches.
#include "nodes/CCLayer.h"
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

class CCMenuItem;

enum {
  kCCMenuHandlerPriority = -128,
};

enum tCCMenuState {
  kCCMenuStateWaiting,
  kCCMenuStateTrackingTouch,
};

class CCMenu : public CCLayer, public CCRGBAProtocol {
 public:
  CCMenu();
  ~CCMenu() override;

  static CCMenu* create();
  // Items end with a null.
  static CCMenu* create(CCMenuItem* item, ...);
  static CCMenu* createWithArray(CCArray* items);
  static CCMenu* createWithItem(CCMenuItem* item);

  bool init() override;
  bool initWithArray(CCArray* items);

  int getNodeType() const override { return kCCNodeTypeMenu; }

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
  void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
  void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

  tCCMenuState getState() const { return m_eState; }
  CCMenuItem* getSelectedItem() { return m_pSelectedItem; }
  virtual bool isEnabled() { return m_bEnabled; }
  virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }

  void alignItemsVertically();
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally();
  void alignItemsHorizontallyWithPadding(float padding);

  using CCNode::removeChild;
  void removeChild(CCNode* child, bool cleanup) override;
  void onExit() override;

  // The topmost enabled, visible item under the touch, or null.
  CCMenuItem* itemForTouch(CCTouch* touch);

  // ---- Colour: passed on to the items ----
  void setColor(const ccColor3B& color) override;
  const ccColor3B& getColor() override { return m_tColor; }
  const ccColor3B& getDisplayedColor() override { return m_tColor; }
  GLubyte getDisplayedOpacity() override { return m_cOpacity; }
  GLubyte getOpacity() override { return m_cOpacity; }
  void setOpacity(GLubyte opacity) override;
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() override { return false; }
  bool isCascadeColorEnabled() override { return true; }
  void setCascadeColorEnabled(bool) override {}
  void updateDisplayedColor(const ccColor3B&) override {}
  bool isCascadeOpacityEnabled() override { return true; }
  void setCascadeOpacityEnabled(bool) override {}
  void updateDisplayedOpacity(GLubyte) override {}

 protected:
  bool visibleWithAncestors();
  void selectItem(CCMenuItem* item);

  bool m_bEnabled = true;
  tCCMenuState m_eState = kCCMenuStateWaiting;
  CCMenuItem* m_pSelectedItem = nullptr;  // a child
  ccColor3B m_tColor{255, 255, 255};
  GLubyte m_cOpacity = 255;
};

}  // namespace cocos2d
