#pragma once
// An achievement record and the table of all of them by numeric id.
#include <map>
#include <string>

class Achievement {
 public:
  std::string id;  // stem of the saved keys
  std::string icon;
  std::string title;
  std::string description;
  bool secret = false;
  bool countsSteps = false;
  int target = 0;
  int steps = 0;
  bool unlocked = false;

  // Writes id + "_unlocked" and id + "_steps". Does not flush.
  void save() const;
};

// Iterated in ascending id order by the game-data save.
extern std::map<int, Achievement> achievementTable;
