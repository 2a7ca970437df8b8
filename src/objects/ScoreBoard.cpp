/*
 * Draws a sign from a board image, an optional vehicle icon and an optional text label, then keeps
 * the text current as jumps land. The board is built before it knows a vehicle: preFrameUpdate
 * joins the vehicle's listeners once the physics world has one, and onExit leaves them. The best
 * jump comes from the global stage and vehicle selection, not from the vehicle being listened to.
 */
#include "objects/ScoreBoard.h"

#include "foundation/BitmapLabel.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "foundation/TranslatedFormat.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/CarInfo.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {
constexpr float kIconDrop = 70.0f;
constexpr float kIconScale = 0.45f;
constexpr float kLabelScale = 0.5f;
constexpr int kRecordBlinks = 10;
constexpr float kRecordBlinkTime = 10.0f;

int bestJump() {
  // Without a valid selection or a stage record the best reads as 0, so the sign can still be
  // built.
  if (selectedStageIndex < 0 || selectedStageIndex >= static_cast<int>(stageInfoList.size())) return 0;
  const auto& record = stageInfoList[static_cast<std::size_t>(selectedStageIndex)];
  return record ? record->getVehicleJumpRecord(selectedCarIndex) : 0;
}

std::string vehicleIcon() {
  if (selectedCarIndex < 0 || selectedCarIndex >= static_cast<int>(carCatalog.size())) return {};
  return carCatalog[static_cast<std::size_t>(selectedCarIndex)].getIconString();
}
}  // namespace

std::string ScoreBoard::readout(int metres) { return formatTranslated("%dm (BEST %dm)", {metres, bestJump()}); }

ScoreBoard* ScoreBoard::create(PhysicsWorld* physicsWorld, const char* imageFile, float height) {
  auto* board = new ScoreBoard();
  board->physicsWorld = physicsWorld;
  // Done before build, so a board that fails to build is released by the pool and needs no delete.
  board->autorelease();
  if (!board->build(imageFile, height)) return nullptr;
  return board;
}

bool ScoreBoard::build(const char* imageFile, float height) {
  if (!init()) return false;
  QZSprite* boardSprite = QZSprite::create(imageFile);
  if (!boardSprite) {
    CCLog("Scoreboard image missing: %s", imageFile ? imageFile : "(null)");
    return false;
  }
  boardSprite->setPosition(CCPointZero);
  boardSprite->setAnchorPoint(CCPointZero);
  const float pixelHeight = static_cast<float>(boardSprite->getTexture()->getPixelsHigh());
  // Height 3 with a 150 pixel tall image gives scale 0.02. Icon and label are children of this
  // sprite and shrink with it.
  if (pixelHeight > 0.0f) boardSprite->setScale(height / pixelHeight);
  addChild(boardSprite);
  // Content size ignores the scale, so the children are placed in the image's own units.
  const CCSize size = boardSprite->getContentSize();
  const float w = size.width;
  const float h = size.height;

  const std::string icon = vehicleIcon();
  // A missing icon is skipped and the board still counts as built; the label is treated the same
  // way.
  if (QZSprite* iconSprite = icon.empty() ? nullptr : QZSprite::create(icon.c_str())) {
    iconSprite->setPosition(ccp(w / 2.0f, h - kIconDrop));
    iconSprite->setScale(kIconScale);
    boardSprite->addChild(iconSprite);
  }
  label = createBitmapLabel("", 1000.0f, false);
  if (label) {
    label->setPosition(ccp(w / 2.0f, h / 2.0f + 5.0f));
    label->setScale(kLabelScale);
    label->setString(readout(0).c_str());
    boardSprite->addChild(label);
  }
  return true;
}

ScoreBoard::~ScoreBoard() = default;

void ScoreBoard::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  // Registers once: after the first success the stored vehicle ends this check early on later
  // frames.
  if (vehicle || !physicsWorld || !physicsWorld->vehicle) return;
  vehicle = physicsWorld->vehicle;
  vehicle->listeners.insert(this);
}

void ScoreBoard::onExit() {
  // Leaving the scene always comes before the vehicle is deleted.
  if (vehicle) vehicle->listeners.erase(this);
  // Cleared so that no stale pointer remains, and so that preFrameUpdate can register again if the
  // board re-enters a scene.
  vehicle = nullptr;
  CCNode::onExit();
}

void ScoreBoard::onJumpLanded(int metres, bool newRecord) {
  if (!label) return;
  label->setString(readout(metres).c_str());
  // Ten blinks in ten seconds make one per second, repeated without end.
  if (newRecord) label->runAction(CCRepeatForever::create(CCBlink::create(kRecordBlinkTime, kRecordBlinks)));
}
