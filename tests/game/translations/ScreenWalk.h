#pragma once
// A headless walk through every screen of the game in one language: the
// loading screen, the menu tabs and their pop-ups, each screen the menus'
// request table and title bar can open, and runs with their award pop-ups,
// pause screen, exit prompt and result. Screens not built yet are listed in
// ScreenWalk.cpp with the reason; the walk fails once they open, so they
// get walked as they land. Every key the screens ask Localization for is
// recorded with the language that answered it, every menu button that
// had to squeeze its caption far down is noted, and so is every text that
// leaves its box (CaptionBoxes.h): its button, the window, the result card.
//
// One walk per process (the game keeps process-wide state); it walks all
// languages one after the other on the same GL context.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Localization.h"

namespace autoplay {
class Session;
}

namespace translation_walk {

// How one key was answered in one language, and the screen that first asked.
struct Lookup {
  int answeredBy = 1;
  bool namesFile = false;
  std::string screen;
};

// A menu button whose caption fitCaption shrank below the readable limit.
struct SqueezedCaption {
  std::string screen;
  std::string caption;
  float fit = 1.0f;
};

// A text that does not fit its box, on the screen where it was seen.
struct UnfitCaption {
  std::string screen;
  std::string text;
  std::string box;
  float overflow = 0.0f;
};

struct LanguageWalk {
  std::map<std::string, Lookup> lookups;
  std::vector<SqueezedCaption> squeezed;
  std::vector<UnfitCaption> unfit;
  // Every text seen on a screen, with the first screen that showed it.
  std::map<std::string, std::string> shownTexts;
  // Screens the walk should have reached and did not; a request that now
  // opens a screen the walk lists as unreachable is here too.
  std::vector<std::string> faults;
  std::vector<std::string> screensVisited;
};

// Below this share of its size a fitted caption counts as squeezed.
constexpr float kReadableCaptionFit = 0.6f;

class ScreenWalk {
 public:
  // Boots the game as the program does, pictures going to picturesDir.
  explicit ScreenWalk(const std::string& picturesDir);
  ~ScreenWalk();
  ScreenWalk(const ScreenWalk&) = delete;
  ScreenWalk& operator=(const ScreenWalk&) = delete;

  bool ok() const;
  std::string error() const;

  // Starts the game over in the language and walks every screen, taking a
  // picture of the VEHICLE tab ("vehicle-tab-<locale>.png"), the unlock prompt
  // and the result screen.
  LanguageWalk walk(const LanguageInfo& language);

 private:
  std::unique_ptr<autoplay::Session> m_session;
};

}  // namespace translation_walk
