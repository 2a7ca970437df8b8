#pragma once
// What the achievement table is made of: the fixed records and the mastery
// records, one per vehicle, each in the words of the source language.
#include <string>
#include <vector>

struct FixedAchievement {
  int number;
  const char* id;
  const char* title;
  const char* icon;
  const char* description;  // a format when the record has an argument
  const char* textArgument;  // fills "%s", or null
  int numberArgument;        // fills "%d" when the description has one
  bool countsSteps;
  int target;
  bool secret;
};

// In the order the table is built: 0-27, the level-object records, then
// (after the mastery records) 56-62, 67, 69, 71.
const std::vector<FixedAchievement>& fixedAchievementsBeforeMastery();
const std::vector<FixedAchievement>& fixedAchievementsAfterMastery();

// The mastery id of a vehicle id, or -1 (the garage vehicle has none).
int masteryAchievementId(const std::string& vehicleId);
// The translated mastery title of a mastery id, or null for other ids.
const char* masteryAchievementTitle(int id);
// Steps of a mastery record: 1000 km in metres.
inline constexpr int kMasteryTarget = 1000000;
// The display name as a mastery text shows it inside its sentence: every
// letter after the first that does not follow a blank in lower case, in the
// current language (the vehicles' names are written in capitals).
std::string masteryVehicleName(const std::string& displayName);
