#pragma once
// Lets any number of engine services hear about destroyed objects.
//
// CCObject has room for a single destruction hook; the scheduler, the action
// manager and the input dispatchers all need to forget a target the moment it
// dies, so this one engine-wide hook fans the news out to every listener.
// Game-thread only, like the objects themselves.
#include "base/CCObject.h"

namespace cocos2d {

class CCDestructionWatch {
 public:
  // The listener is told about every object destroyed from now on, until it
  // is removed. Adding installs the engine-wide hook.
  static void addListener(ObjectDestructionHook* listener);
  static void removeListener(ObjectDestructionHook* listener);
};

}  // namespace cocos2d
