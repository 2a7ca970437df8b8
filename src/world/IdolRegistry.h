#pragma once
// The treasures of the process: which idols have been collected (by scene
// object name) and how many are still to find. It lives as long as the
// program and is never saved, so a collected idol stays gone across runs
// until the process ends or the jungle's first section resets it.
#include <map>
#include <string>

class IdolRegistry {
 public:
  static IdolRegistry& shared();

  // An idol of this name exists: listed (not collected) unless already known.
  void add(const std::string& name);
  bool isCollected(const std::string& name) const;
  // One idol found: one fewer to find, its entry marked collected.
  void markCollected(const std::string& name);
  // Forgets every idol and the count.
  void reset();

  std::map<std::string, bool> collectedIdols;
  int idolsRemaining = 0;
};
