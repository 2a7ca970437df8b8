#pragma once
// Start-up hands the achievement reports of the track sections, vehicles and
// level objects to the run; a test that checks those reports reach the table
// does the same for its own life.
#include "gameplay/AchievementReports.h"
#include "world/AchievementReporter.h"

namespace test_support {

struct RunAchievementReports {
  RunAchievementReports() { installRunAchievementReporter(); }
  ~RunAchievementReports() { installAchievementReporter(nullptr); }
  RunAchievementReports(const RunAchievementReports&) = delete;
  RunAchievementReports& operator=(const RunAchievementReports&) = delete;
};

}  // namespace test_support
