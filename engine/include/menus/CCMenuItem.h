#pragma once
// Pressable menu entries. A plain item is an invisible hit area whose size
// is its content size; sprite items show a normal, selected and disabled
// node and size themselves to the normal one.
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

class CCMenuItem : public CCNodeRGBA {
 public:
  CCMenuItem();
  ~CCMenuItem() override;

  static CCMenuItem* create();
  static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
  bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

  int getNodeType() const override { return kCCNodeTypeMenuItem; }

  // Bounding box in the parent's space.
  CCRect rect();
  // Where a touch presses the item, in its own space: its content rectangle
  // unless the item draws pressable parts beyond it.
  virtual CCRect touchArea();
  // The handler runs with this item as sender (when enabled).
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  virtual bool isSelected() { return m_bSelected; }
  virtual void setEnabled(bool enabled);
  virtual bool isEnabled() { return m_bEnabled; }

  void setTarget(CCObject* target, SEL_MenuHandler selector);

 protected:
  CCObject* m_pListener = nullptr;  // not retained: it usually owns the menu
  SEL_MenuHandler m_pfnSelector = nullptr;
  bool m_bSelected = false;
  bool m_bEnabled = true;
};

class CCMenuItemSprite : public CCMenuItem {
 public:
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite,
                                  CCNode* disabledSprite = nullptr);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                  SEL_MenuHandler selector);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite,
                                  CCNode* disabledSprite, CCObject* target,
                                  SEL_MenuHandler selector);
  bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                            CCObject* target, SEL_MenuHandler selector);

  CCNode* getNormalImage() { return m_pNormalImage; }
  void setNormalImage(CCNode* image);
  CCNode* getSelectedImage() { return m_pSelectedImage; }
  void setSelectedImage(CCNode* image);
  CCNode* getDisabledImage() { return m_pDisabledImage; }
  void setDisabledImage(CCNode* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  // Colour and opacity reach the images.
  void setColor(const ccColor3B& color) override;
  void setOpacity(GLubyte opacity) override;

 protected:
  virtual void updateImagesVisibility();
  void replaceImage(CCNode*& slot, CCNode* image, int tag);

  CCNode* m_pNormalImage = nullptr;  // children
  CCNode* m_pSelectedImage = nullptr;
  CCNode* m_pDisabledImage = nullptr;
};

class CCMenuItemImage : public CCMenuItemSprite {
 public:
  static CCMenuItemImage* create();
  static CCMenuItemImage* create(const char* normalImage, const char* selectedImage);
  static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                 const char* disabledImage);
  static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                 CCObject* target, SEL_MenuHandler selector);
  static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                 const char* disabledImage, CCObject* target,
                                 SEL_MenuHandler selector);
  bool init() override;
  // Fails when the normal image cannot be loaded.
  bool initWithNormalImage(const char* normalImage, const char* selectedImage,
                           const char* disabledImage, CCObject* target, SEL_MenuHandler selector);
};

}  // namespace cocos2d
