#pragma once
// The wide shop row that sells a pack: the bundle on offer (a vehicle, a
// stage and gems) or a garage pack. Title above, artwork from the pack's
// contents on the left, up to three content lines, a green buy button with
// the store price, a turning glow and now and then a shine.
#include <string>

#include "foundation/MenuItemButton.h"
#include "menus/ShopButtons.h"

class DynamicFont;
class InAppBundleItem;
struct IapPackInfo;

class InAppBundleMenuButton : public MenuItemButton, public PriceSetter {
 public:
  // bundleLayout: the offered bundle; otherwise the garage pack's layout.
  static InAppBundleMenuButton* create(InAppBundleItem* item, const char* priceText, bool bundleLayout);
  // The title the row shows for a pack: its own, with the pack's vehicle
  // (else stage) in place of a "%s".
  static std::string rowTitle(const IapPackInfo& pack);
  ~InAppBundleMenuButton() override;

  void addContentLine(const std::string& text, int index, const cocos2d::CCPoint& position);

  // Tints instead of the springy press of the other buttons.
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void updateImageVisibility() override;
  // Only the buy button takes a colour.
  void setColor(const cocos2d::ccColor3B& color) override;
  // Replaces the price text; unlike a tile the label is never shrunk.
  void setPrice(const char* priceText) override;

  void startShine();
  // Where the next shine goes: anywhere 5 in from the row's edges.
  static cocos2d::CCPoint shinePosition();

  static constexpr float kWidth = 600.0f;
  static constexpr float kHeight = 120.0f;
  static constexpr int kMaxContentLines = 3;

  cocos2d::CCSprite* shine = nullptr;
  cocos2d::CCSprite* amountSprite = nullptr;
  cocos2d::CCSprite* buyButton = nullptr;
  cocos2d::CCSprite* glow = nullptr;
  cocos2d::CCSprite* background = nullptr;
  DynamicFont* priceLabel = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* contentLines[kMaxContentLines] = {nullptr, nullptr, nullptr};
  cocos2d::CCSprite* stageIcon = nullptr;
  cocos2d::CCSprite* vehicleIcon = nullptr;
  cocos2d::CCSprite* gradient = nullptr;

 private:
  void build(InAppBundleItem* item, const char* priceText, bool bundleLayout);
  void tintParts(const cocos2d::ccColor3B& color);
  void scheduleShine();
  void playShine();
};
