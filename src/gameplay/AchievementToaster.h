#pragma once
// The strip that announces an unlocked achievement: up to three stack down
// from the top of the running scene, each for 3.6 s; more are dropped. The
// run's challenge-completed notice uses it too.
#include <string>

#include "cocos2d.h"

class Achievement;

class AchievementToaster : public cocos2d::CCObject {
 public:
  static constexpr int kMaxVisible = 3;
  static constexpr int kStripDepth = 10;

  // Adds the strip with the icon and the title to the running scene.
  void show(const std::string& icon, const std::string& title);
  // The strip's last action: one fewer on screen, if it was counted for the
  // scene that is counted now.
  void onToastRemoved(cocos2d::CCNode* strip);

  int visibleCount = 0;
  // The scene the count is for, by its object serial: a new scene that
  // happens to reuse the old one's address still starts a fresh stack.
  unsigned int toastSceneSerial = 0;
};

// Created by buildAchievements, deleted by the application's teardown.
extern AchievementToaster* achievementToaster;

// The record's icon and title through the toaster; nothing while the toaster
// does not exist or without a record.
void showAchievementToast(const Achievement* record);
