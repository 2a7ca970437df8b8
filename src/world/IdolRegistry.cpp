/*
 * Keeps the process-wide list of idols by name, with a collected flag for each.
 */
#include "world/IdolRegistry.h"

IdolRegistry& IdolRegistry::shared() {
  static IdolRegistry registry;
  return registry;
}

// Adding a collected idol again leaves its flag true; idolsRemaining is not raised here.
void IdolRegistry::add(const std::string& name) { collectedIdols.try_emplace(name, false); }

bool IdolRegistry::isCollected(const std::string& name) const {
  const auto it = collectedIdols.find(name);
  return it != collectedIdols.end() && it->second;
}

void IdolRegistry::markCollected(const std::string& name) {
  idolsRemaining -= 1;
  collectedIdols[name] = true;
}

void IdolRegistry::reset() {
  collectedIdols.clear();
  idolsRemaining = 0;
}
