#pragma once
// The part panels on a headless window: the shipped library with every
// part's progress put back after the test, coins and sound restored, and the
// helpers the panel tests share (key presses, sounds heard, review pictures).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "card_support.h"
#include "foundation/MenuNavigation.h"
#include "foundation/SaveStore.h"

namespace garage_test {

// Cards, level and the new and reveal marks of every record.
class LibraryProgress {
 public:
  LibraryProgress() {
    for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts())
      saved_[id] = {part->cards, part->level, part->newFlag, part->revealFlag};
  }
  ~LibraryProgress() {
    for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts())
      std::tie(part->cards, part->level, part->newFlag, part->revealFlag) = saved_[id];
  }
  LibraryProgress(const LibraryProgress&) = delete;
  LibraryProgress& operator=(const LibraryProgress&) = delete;

 private:
  std::map<int, std::tuple<int, int, int, int>> saved_;
};

inline void setProgress(LibPart* part, int cards, int level) {
  part->cards = cards;
  part->level = level;
}
// Nothing in the library can be upgraded.
inline void clearEveryPart() {
  for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts()) setProgress(part.get(), 0, 0);
}

// The sounds played, in order.
inline std::vector<std::string> effectsHeard() {
  std::vector<std::string> files;
  for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == CocosDenshion::AudioCallKind::PlayEffect) files.push_back(call.file);
  return files;
}

inline void pressKey(int action) { pendingNavKeys[action] = 1; }
inline void clearKeys() {
  for (auto& key : pendingNavKeys) key = 0;
}

// A node's box in window coordinates.
inline cocos2d::CCRect windowBox(cocos2d::CCNode* node) {
  const cocos2d::CCSize size = node->getContentSize();
  const cocos2d::CCPoint a = node->convertToWorldSpace(cocos2d::CCPointZero);
  const cocos2d::CCPoint b = node->convertToWorldSpace(cocos2d::CCPoint(size.width, size.height));
  return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
// The text's box lies inside the frame's (by `slack` points).
inline bool liesInside(cocos2d::CCNode* text, cocos2d::CCNode* frame, float slack = 1.0f) {
  const cocos2d::CCRect t = windowBox(text), f = windowBox(frame);
  return t.getMinX() >= f.getMinX() - slack && t.getMaxX() <= f.getMaxX() + slack &&
         t.getMinY() >= f.getMinY() - slack && t.getMaxY() <= f.getMaxY() + slack;
}
inline bool overlap(cocos2d::CCNode* a, cocos2d::CCNode* b) {
  return windowBox(a).intersectsRect(windowBox(b));
}

inline std::filesystem::path reviewPicture(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  return folder / name;
}

class PanelTest : public CardSceneTest {
 protected:
  void SetUp() override {
    CardSceneTest::SetUp();
    if (IsSkipped()) return;
    progress = std::make_unique<LibraryProgress>();
    savedCoins = totalCoins;
    // The widgets walk their keys only with a keyboard.
    savedKeyboard = keyboardPresent;
    keyboardPresent = true;
    clearKeys();
  }
  void TearDown() override {
    clearKeys();
    keyboardPresent = savedKeyboard;
    totalCoins = savedCoins;
    progress.reset();
    CardSceneTest::TearDown();
  }

  std::unique_ptr<LibraryProgress> progress;
  int savedCoins = 0;
  bool savedKeyboard = false;
};

}  // namespace garage_test

#include "garage/GarageChassis.h"
#include "garage/GaragePart.h"

namespace garage_test {

// A workbench part of the record with its own definition, tuned to the top.
inline GaragePart* benchPart(LibPart* record) {
  GaragePart* part = nullptr;
  if (auto* tire = dynamic_cast<LibTire*>(record)) part = GarageTire::create(tire, nullptr);
  if (auto* engine = dynamic_cast<LibEngine*>(record)) part = GarageEngine::create(engine, nullptr);
  if (auto* chassis = dynamic_cast<LibChassis*>(record)) {
    part = GarageChassis::create(chassis, nullptr);
    if (part) {
      auto* def = new GarageChassisDef();
      def->setId(record->libid);
      part->setDef(def, true);
      part->applyLevels();
    }
    return part;
  }
  if (part) part->buildDef();
  return part;
}

// The record's first adjustable property.
inline PartProperty* firstTunable(LibPart* record) {
  for (int i = 0; i < record->getPropertyCount(); ++i)
    if (PartProperty* property = record->getProperty(i); property && property->upgrade) return property;
  return nullptr;
}

}  // namespace garage_test
