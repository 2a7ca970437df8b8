#pragma once
// An achievement record and the table of all of them by numeric id.
#include <map>
#include <string>

class Achievement {
 public:
  std::string id;  // stem of the saved keys
  std::string icon;
  std::string title;        // translated when the table is built
  std::string description;  // translated and filled when the table is built
  bool secret = false;      // hidden behind "Secret Achievement" while locked
  bool countsSteps = false;
  int target = 0;
  int steps = 0;
  bool unlocked = false;  // only ever goes from false to true

  // Reads id + "_unlocked" (default false) and id + "_steps" (default 0).
  void load();
  // Writes id + "_unlocked" and id + "_steps". Does not flush.
  void save() const;
};

// Iterated in ascending id order by the game-data save and the list screen.
extern std::map<int, Achievement> achievementTable;

// The record with this id, or null; never inserts.
Achievement* getAchievement(int id);
