#pragma once
// Application object of the demo program: fixes the design size the way the
// game does and runs the demo scene.
#include "director/CCApplication.h"

namespace veltrax_demo {

class DemoApp : public cocos2d::CCApplication {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace veltrax_demo
