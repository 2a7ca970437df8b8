#pragma once
// Scripted taps for autoplay runs: a finger put down and lifted on a named
// button of the result screen, through the director's touch dispatcher as
// the host routes a real touch.
#include <string>

class GameLayer;

namespace autoplay {

// The names --result-tap takes.
bool isResultTapTarget(const std::string& name);

// A full-screen video ad whose close button shows is closed, as the player
// closes it. True when one was.
bool closeFinishedVideo();

// Taps the named button's centre. False (with *error) when the layer shows
// no such button.
bool tapResultButton(GameLayer* layer, const std::string& target, std::string* error);

}  // namespace autoplay
