/*
 * Maps kind names to creator functions and runs the matching one for a placement. A name without a
 * creator gives an empty CreatedObject, not an error.
 */
#include "world/ObjectFactory.h"

#include "world/GameComponent.h"
#include "world/WorldObjectHooks.h"

ObjectCreator nodeCreator(std::function<cocos2d::CCNode*(const ObjectPlacement&)> make) {
  return [make = std::move(make)](const ObjectPlacement& placement) {
    CreatedObject made;
    made.node = make(placement);
    return made;
  };
}

ObjectFactory& ObjectFactory::shared() {
  static ObjectFactory factory;
  return factory;
}

void ObjectFactory::add(const std::string& name, ObjectCreator creator) {
  // The first creator stays, and an empty one is ignored, so has() being true means there is
  // something to call.
  if (creator) creators_.try_emplace(name, std::move(creator));
}

void ObjectFactory::replace(const std::string& name, ObjectCreator creator) {
  if (creator)
    creators_[name] = std::move(creator);
  else
    creators_.erase(name);
}

bool ObjectFactory::has(const std::string& name) const { return creators_.count(name) != 0; }

CreatedObject ObjectFactory::create(const std::string& name, const ObjectPlacement& placement) const {
  auto it = creators_.find(name);
  return it == creators_.end() ? CreatedObject{} : it->second(placement);
}

GameComponent* ObjectFactory::createComponent(const std::string& name, const ObjectPlacement& placement) const {
  // Null also when the node is of another class; only the node is passed on, and the result's
  // other fields are dropped.
  return dynamic_cast<GameComponent*>(create(name, placement).node);
}
