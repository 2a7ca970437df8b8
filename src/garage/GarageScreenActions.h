#pragma once
// What the garage main screen and the workshop do alike.
#include <string>

class MainMenuLayer;

// Where both screens' bottom buttons stand in the bottom bar.
inline constexpr float kGarageBottomButtonX = 250;
inline constexpr float kGarageBottomButtonY = -8;

// True when the car file `key` reads back non-empty and parses as JSON.
bool carFileParses(const std::string& key);
// The GET PARTS button of both screens: click, then the shop's car parts.
void requestPartsShop(MainMenuLayer* screen);
// Every flag a popup did not read goes in the same frame, so a key the
// popup took never reaches the screen once it has closed.
void dropUnreadNavKeys();
