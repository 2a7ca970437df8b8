/*
 * Keeps one table from script fragment to creator function: registration fills or clears an entry,
 * and placement runs the entry it finds. Keys are matched whole, so nothing here searches inside a
 * script.
 */
#include "objects/SceneObjectCreators.h"

#include <map>

namespace {
// Built on first use, so a registration from another source file's static initialisation already
// finds a constructed table.
std::map<std::string, SceneObjectCreator>& creators() {
  static std::map<std::string, SceneObjectCreator> table;
  return table;
}
}  // namespace

const std::vector<std::string>& sceneObjectFragments() {
  // "MovingPlatform" before "Snake": a script naming both is a platform.
  static const std::vector<std::string> fragments{"BouncingBall", "MovingPlatform", "ScoreBoard", "CompoundObject",
                                                  "Crocodile",    "Snake",          "Spider",     "VineBridge"};
  return fragments;
}

void registerSceneObjectCreator(const std::string& fragment, SceneObjectCreator creator) {
  if (creator)
    creators()[fragment] = std::move(creator);
  else
    creators().erase(fragment);
}

bool hasSceneObjectCreator(const std::string& fragment) { return creators().count(fragment) != 0; }

SceneObjectParts createSceneObject(const std::string& fragment, const ScenePlacement& placement) {
  // Uses find because operator[] would insert an empty creator that hasSceneObjectCreator then
  // counts.
  auto it = creators().find(fragment);
  return it == creators().end() ? SceneObjectParts{} : it->second(placement);
}
