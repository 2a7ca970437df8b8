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

// Whether the ad library shows a rewarded video now, through the query the
// host installs (the ad bridge). A failure is logged and counts as no video;
// without a query (tools) there is none.
bool isRewardedVideoShowing();
void setRewardedVideoShowingQuery(std::function<bool()> query);
// Tests: what the ad library answers, or that the question fails. Wins over
// the installed query.
void setRewardedVideoShowingForTests(bool showing, bool fails = false);
