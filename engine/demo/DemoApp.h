#pragma once
// Application object of the demo program: fixes the design size the way the
// game does, starts the menu music and opens the first screen.
#include "Navigation.h"
#include "director/CCApplication.h"

namespace veltrax_demo {

class DemoApp : public cocos2d::CCApplication {
 public:
  explicit DemoApp(Screen firstScreen = Screen::Title) : m_firstScreen(firstScreen) {}

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  Screen m_firstScreen;
};

}  // namespace veltrax_demo
