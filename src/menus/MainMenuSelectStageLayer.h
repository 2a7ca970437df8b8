#pragma once
// The STAGE tab: a carousel of the daily challenge and every stage, each with
// its icon, name, best distance and next goal; locked stages show their coin
// price, unlocked ones may carry a gift chest. The entry in the middle is the
// selected stage. The challenge entry carries its own panel (countdown,
// prize card, video bonus).
#include <string>
#include <vector>

#include "gameplay/ChallengeEngine.h"
#include "menus/MainMenuLayer.h"

class DynamicFont;
class GarageUnlockChest;
class QZSprite;
class UIRect;

class MainMenuSelectStageLayer : public MainMenuLayer, public ChallengeEngine::Delegate {
 public:
  struct StageEntry {
    cocos2d::CCSprite* iconSprite = nullptr;
    cocos2d::CCSprite* focusSprite = nullptr;
    cocos2d::CCNode* lockOverlay = nullptr;
    UIRect* infoBar = nullptr;
    DynamicFont* recordLabel = nullptr;  // the challenge's title on entry 0
    DynamicFont* goalLabel = nullptr;
    DynamicFont* feeLabel = nullptr;  // entry 0 only
    DynamicFont* priceLabel = nullptr;
    DynamicFont* nameLabel = nullptr;
    cocos2d::CCSprite* recordIcon = nullptr;
    cocos2d::CCSprite* goalIcon = nullptr;
    cocos2d::CCNode* container = nullptr;
    float offset = 0.0f;
    GarageUnlockChest* giftChest = nullptr;
    cocos2d::CCSprite* videoButton = nullptr;  // entry 0 only
    cocos2d::CCSprite* card = nullptr;         // entry 0 only: the challenge's card
  };

  // The tab's kept scene. `opener` is the request code of the screen that
  // opened it: 0, or 11 from the garage workshop.
  static cocos2d::CCScene* scene(int opener);
  static MainMenuSelectStageLayer* create();
  ~MainMenuSelectStageLayer() override;

  bool init() override;
  void setTouchEnabled(bool enabled) override;
  void onMenuShown() override;
  bool isContentScrolling() override;
  void activateSelection() override;
  void onStageTab(cocos2d::CCObject* sender) override;
  // A reward unlocked `stage` elsewhere: its entry loses the lock.
  void onStageUnlocked(StageInfo* stage) override;
  void onChestCommitted(ChestItem* chest) override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void keyBackClicked() override;
  void onChallengeChanged() override;

  // The per-frame update: carousel, request, challenge panel, pending prompt.
  void updateStageTab(float dt);
  void onShopButton(cocos2d::CCObject* sender);

  // Carousel (StageCarousel.cpp).
  void updateCarousel(float dt);
  void placeEntries();
  // The selection may change: no run is being started and it is not frozen.
  bool selectionMayChange() const;
  int entryCount() const { return static_cast<int>(entries.size()); }
  // The centre tap's targets, in window points.
  bool tapHitsGiftChest(const cocos2d::CCPoint& location) const;
  bool tapHitsVideoButton(const cocos2d::CCPoint& location) const;

  // Prompts (StageUnlockPrompts.cpp).
  void activateStage();
  void onPromptConfirmed(cocos2d::CCObject* sender);
  void addLockOverlay(int index);
  void removeLockOverlay(int index);
  // The price under a lock: grouped digits, a 6-character text padded.
  static std::string priceText(int price);
  // The GET COINS box's text: the cost and what is missing, no blank lines first.
  static std::string coinShortfallText(int price, int coins);

  // Gift chests.
  void addGiftChest(int index, bool animate);
  void openGiftChest();

  // Challenge panel (ChallengePanel.cpp).
  void buildChallengePanel();
  void refreshChallengePanel();
  void updateVideoBonus(float dt);
  void startChallengeVideo();
  void playChallengeVideo();
  // Reloads entry 0's icon for today's challenge.
  void reloadChallengeIcon();

  // The icon file of a stage by tier and HD availability.
  static std::string stageIconFile(StageInfo* stage);
  // A sprite of the stage's icon; a tier variant that is missing falls back
  // to the plain file at scale 1, a challenge without today's record to the
  // record's own icon.
  static cocos2d::CCSprite* createStageIcon(StageInfo* stage);
  static std::string formatMeters(int metres);

  // Tags of the two boxes of the unlock path.
  static constexpr int kUnlockPromptTag = 1;
  static constexpr int kNotEnoughPromptTag = 2;

  std::vector<StageEntry> entries;
  cocos2d::CCMenu* screenMenu = nullptr;
  float carouselPosition = 0.0f;
  float flingVelocity = 0.0f;
  float dragTarget = 0.0f;
  float dragStartPosition = 0.0f;
  cocos2d::CCPoint touchStartPoint;
  float pressTime = 0.0f;
  int trackedTouchId = -1;
  int dragTouchId = -1;
  bool snapping = false;
  bool pressed = false;
  bool selectionFrozen = false;
  int opener = 0;
  StageInfo* promptStage = nullptr;
  int promptIndex = -1;
  cocos2d::CCLabelBMFont* challengeTimeLabel = nullptr;
  cocos2d::CCSprite* prizePanel = nullptr;
  cocos2d::CCLabelBMFont* prizeLabel = nullptr;
  cocos2d::CCSprite* videoBonusButton = nullptr;
  DynamicFont* videoBonusLabel = nullptr;
  float prizeCountUp = 0.0f;
  int prizeBefore = 0;
  bool videoBonusArmed = true;
  // The panel started the video it waits for; only that video pays.
  bool videoBonusAwaited = false;
  ChestItem* giftChestItem = nullptr;  // retained
  // The stage whose gift is on the chest screen, or -1.
  int giftChestIndex = -1;

 private:
  void buildEntry(int index);
  void clampSelection();
  void refreshOnShow();
  void showEntryTexts(StageEntry& entry, bool shown);
  // Shows a box of the unlock path with the stage's icon on its panel.
  void presentStageBox(UIMessageBox* box, int tag, StageInfo* stage);
  void onChallengeVideoDelay();
};
