/*
 * Keeps one process-wide reporter pointer, null until installed, and hands out a do-nothing
 * reporter in its place, so callers always get a usable reference and need no null check.
 */
#include "world/AchievementReporter.h"

namespace {

class IgnoredReports final : public AchievementReporter {
 public:
  void unlockAchievement(int) override {}
  void addAchievementStep(int) override {}
  void reportArenaJump(int, int) override {}
};

AchievementReporter*& installed() {
  static AchievementReporter* reporter = nullptr;
  return reporter;
}

}  // namespace

AchievementReporter& achievementReporter() {
  static IgnoredReports ignored;
  AchievementReporter* reporter = installed();
  return reporter ? *reporter : ignored;
}

void installAchievementReporter(AchievementReporter* reporter) { installed() = reporter; }
