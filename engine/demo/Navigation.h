#pragma once
// The demo's screens and the fades between them.
#include <string>

namespace cocos2d {
class CCScene;
}

namespace veltrax_demo {

enum class Screen { Title, List, Sprites };

// Names as the command line takes them: "title", "list", "sprites".
bool screenFromName(const std::string& name, Screen* screen);

// A fresh scene for the screen (autoreleased), or null when it cannot be built.
cocos2d::CCScene* createScreen(Screen screen);

// Fades from the running screen to a fresh one.
void showScreen(Screen screen);

}  // namespace veltrax_demo
