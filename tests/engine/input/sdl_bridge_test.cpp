// The window host's SDL events become view events: left mouse button as
// pointer 0, fingers from 1, Escape and the system back key as Back, text
// input as text, and focus loss releasing every pointer still down.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "input/SdlInputBridge.h"

using namespace cocos2d;

namespace {

class SdlBridge : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }

  // What the bridge queued, as "kind:id@x,y" / "key:n" / "text:..." lines.
  std::vector<std::string> queued() {
    std::vector<std::string> out;
    // Taking the events empties the queue, so each call returns just what was queued since the
    // last one.
    for (const auto& event : harness.view()->takeQueuedEvents()) {
      if (event->kind() == InputEventKind::Pointer) {
        const auto& p = static_cast<const PointerEvent&>(*event);
        // The type is printed as its number: 0 for pressed, 1 for moved, 2 for released.
        // Coordinates are cut to whole pixels, so a press at (10, 20) by pointer 0 reads
        // "0:0@10,20".
        out.push_back(std::to_string(static_cast<int>(p.type())) + ":" +
                      std::to_string(p.pointerId()) + "@" + std::to_string(static_cast<int>(p.x())) +
                      "," + std::to_string(static_cast<int>(p.y())));
      } else if (event->kind() == InputEventKind::Keyboard) {
        out.push_back("key:" + std::to_string(static_cast<int>(
                                   static_cast<const KeyboardEvent&>(*event).key())));
      } else {
        out.push_back("text:" + static_cast<const TextInputEvent&>(*event).text());
      }
    }
    return out;
  }

  // SDL_Event is a union, so only the member that matches the type may be filled in. Zeroing it
  // first leaves the fields not set here at 0.
  static SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, and not in pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
  }

  // The finger tests depend on this size: a finger at (0.5, 0.5) is expected at pixel (100, 50).
  PixelHarness harness{200, 100};
};

TEST_F(SdlBridge, LeftMouseButtonIsPointerZeroWhileHeld) {
  forwardSdlEvent(mouseMotion(5, 5));  // hover: nothing
  // A right button press queues nothing and does not count as holding pointer 0.
  forwardSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
  forwardSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  forwardSdlEvent(mouseMotion(15, 25));
  forwardSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 16, 26));
  // The button is up again, so this motion is a hover and adds no fourth entry.
  forwardSdlEvent(mouseMotion(30, 30));
  EXPECT_EQ(queued(), (std::vector<std::string>{"0:0@10,20", "1:0@15,25", "2:0@16,26"}));
}

TEST_F(SdlBridge, FingersCountFromOneInWindowPixels) {
  forwardSdlEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  forwardSdlEvent(finger(SDL_FINGERDOWN, 91, 0.1f, 0.2f));
  // SDL's finger id 77 was given pointer id 1 when it went down and keeps it until it lifts. Its x
  // of 0.25 becomes 0.25 * 200 = 50.
  forwardSdlEvent(finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
  forwardSdlEvent(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  forwardSdlEvent(finger(SDL_FINGERDOWN, 12, 1.0f, 1.0f));  // takes the freed id 1
  // Finger 91 still has id 2 after id 1 was freed and reused: ids in use are not renumbered when
  // another finger lifts.
  forwardSdlEvent(finger(SDL_FINGERUP, 91, 0.1f, 0.2f));
  forwardSdlEvent(finger(SDL_FINGERUP, 12, 1.0f, 1.0f));
  EXPECT_EQ(queued(), (std::vector<std::string>{"0:1@100,50", "0:2@20,20", "1:1@50,50", "2:1@50,50",
                                                "0:1@200,100", "2:2@20,20", "2:1@200,100"}));
}

TEST_F(SdlBridge, EscapeAndSystemBackAreTheBackKey) {
  forwardSdlEvent(key(SDLK_ESCAPE));
  forwardSdlEvent(key(SDLK_AC_BACK));
  // An ordinary key queues nothing, so just two entries are expected from three key presses.
  forwardSdlEvent(key(SDLK_a));
  EXPECT_EQ(queued(), (std::vector<std::string>{"key:1", "key:1"}));
}

TEST_F(SdlBridge, TextInputIsQueuedAsUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The text field is a fixed array inside the event. The bounded copy keeps the terminating null
  // within it.
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ñé");
  forwardSdlEvent(e);
  EXPECT_EQ(queued(), (std::vector<std::string>{"text:ñé"}));
}

TEST_F(SdlBridge, LosingFocusReleasesEveryPointer) {
  forwardSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  forwardSdlEvent(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  // Throws away the two presses, so the next call shows only what the focus loss queued.
  queued();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  forwardSdlEvent(e);
  // Each release carries the pointer's last known position: the mouse at (10, 20), the finger at
  // 0.5 * 200 and 0.5 * 100.
  EXPECT_EQ(queued(), (std::vector<std::string>{"2:0@10,20", "2:1@100,50"}));
  // The real button-up may still arrive after the focus loss. Pointer 0 is no longer held, so it
  // must not be released twice.
  forwardSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  EXPECT_TRUE(queued().empty()) << "nothing left to release";
}

}  // namespace
