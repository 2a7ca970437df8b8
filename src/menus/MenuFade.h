#pragma once
// How long the menus' fade between two screens lasts, in seconds.
inline constexpr float kMenuFadeSeconds = 0.2f;
