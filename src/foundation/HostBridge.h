#pragma once
// What start-up needs of the host until the window host records it itself:
// the display scale (logical DPI / 96) and a way to ask the host to quit.
#include <functional>

// 1.0 until the host records one.
double hostDisplayScale();
void setHostDisplayScale(double scale);

// Asks the host to end the program after the current frame. Without a
// handler (tests, tools) the request is only counted.
void requestHostQuit();
void setHostQuitHandler(std::function<void()> handler);
int hostQuitRequests();

// Whether the ad library shows a rewarded video now. A failure of the library
// is logged and counts as no video.
bool isRewardedVideoShowing();
// Tests: what the ad library answers, or that the question fails.
void setRewardedVideoShowingForTests(bool showing, bool fails = false);
