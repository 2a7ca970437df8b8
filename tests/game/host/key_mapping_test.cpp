// Keys, pad buttons, triggers and the D-pad become the game's virtual keys;
// Escape is Backspace's back key, F11 and Alt+Enter the window's full screen.
#include <gtest/gtest.h>

#include <optional>

#include "winrt/KeyMapping.h"

namespace {

// An empty virtualKey is an expectation too: the mapping must return no value for that key, so the
// game never hears of it.
struct KeyCase {
  SDL_Keycode key;
  std::optional<int> virtualKey;
};

class SdlKeyTest : public testing::TestWithParam<KeyCase> {};

// Comparing the two optionals whole covers both outcomes: a wrong number fails, and so does a
// number where none is expected.
TEST_P(SdlKeyTest, MapsToItsVirtualKey) { EXPECT_EQ(virtualKeyForSdlKey(GetParam().key), GetParam().virtualKey); }

// Several keys share one result: both Enter keys give 13, and Escape gives Backspace's 8, so the
// game cannot tell them apart. SDL's letter keycodes are lower case, so SDLK_a (97) must become
// 'A' (65). SDL numbers the keypad 1 to 9 and then 0, so a single offset taken from KP_0 would not
// give 105 for KP_9.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyTest,
    testing::Values(KeyCase{SDLK_LEFT, 37}, KeyCase{SDLK_UP, 38}, KeyCase{SDLK_RIGHT, 39}, KeyCase{SDLK_DOWN, 40},
                    KeyCase{SDLK_RETURN, 13}, KeyCase{SDLK_KP_ENTER, 13}, KeyCase{SDLK_SPACE, 32},
                    KeyCase{SDLK_BACKSPACE, 8}, KeyCase{SDLK_ESCAPE, 8}, KeyCase{SDLK_a, 'A'},
                    KeyCase{SDLK_z, 'Z'}, KeyCase{SDLK_0, '0'}, KeyCase{SDLK_F1, 112}, KeyCase{SDLK_F11, 122},
                    KeyCase{SDLK_KP_0, 96}, KeyCase{SDLK_KP_9, 105}, KeyCase{SDLK_AC_BACK, std::nullopt},
                    KeyCase{SDLK_VOLUMEUP, std::nullopt}, KeyCase{SDLK_UNKNOWN, std::nullopt}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The window's own keys, with the modifiers held at the press.
struct WindowKeyCase {
  SDL_Keycode key;
  // An SDL modifier bit mask; lock keys such as Num Lock set bits in it as well as the held keys.
  Uint16 modifiers;
  // None leaves the key to the game.
  WindowKeyAction action;
};

class WindowKeyTest : public testing::TestWithParam<WindowKeyCase> {};

TEST_P(WindowKeyTest, IsTheWindowsOrTheGames) {
  EXPECT_EQ(windowActionForKey(GetParam().key, GetParam().modifiers), GetParam().action);
}

constexpr auto kToggle = WindowKeyAction::ToggleFullScreen;
constexpr auto kGame = WindowKeyAction::None;
// The Alt bit has to be tested by mask, not by equality: keypad Enter with Alt and Num Lock still
// toggles, while Enter with only the lock bits or Ctrl goes to the game. F11 toggles even with
// Shift held. Alt alone is not enough, as Alt+Escape and Alt+Space show.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyTest,
    testing::Values(WindowKeyCase{SDLK_F11, KMOD_NONE, kToggle}, WindowKeyCase{SDLK_F11, KMOD_LSHIFT, kToggle},
                    WindowKeyCase{SDLK_RETURN, KMOD_LALT, kToggle}, WindowKeyCase{SDLK_RETURN, KMOD_RALT, kToggle},
                    WindowKeyCase{SDLK_KP_ENTER, KMOD_LALT | KMOD_NUM, kToggle},
                    WindowKeyCase{SDLK_RETURN, KMOD_NONE, kGame}, WindowKeyCase{SDLK_RETURN, KMOD_LCTRL, kGame},
                    WindowKeyCase{SDLK_RETURN, KMOD_NUM | KMOD_CAPS, kGame},
                    WindowKeyCase{SDLK_ESCAPE, KMOD_NONE, kGame}, WindowKeyCase{SDLK_ESCAPE, KMOD_LALT, kGame},
                    WindowKeyCase{SDLK_SPACE, KMOD_LALT, kGame}, WindowKeyCase{SDLK_F10, KMOD_NONE, kGame},
                    WindowKeyCase{SDLK_F12, KMOD_NONE, kGame}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct ButtonCase {
  SDL_GameControllerButton button;
  std::optional<int> virtualKey;
};

class PadButtonTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(PadButtonTest, MapsToItsVirtualKey) {
  EXPECT_EQ(virtualKeyForPadButton(GetParam().button), GetParam().virtualKey);
}

// The D-pad yields the arrow keys' codes 37 to 40, so menus answer both alike. The right shoulder
// (199) comes before the left (200), the reverse of SDL's button order, so the shoulders cannot be
// mapped by adding a constant.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PadButtonTest,
    testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_A, 195}, ButtonCase{SDL_CONTROLLER_BUTTON_B, 196},
                    ButtonCase{SDL_CONTROLLER_BUTTON_X, 197}, ButtonCase{SDL_CONTROLLER_BUTTON_Y, 198},
                    ButtonCase{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 199},
                    ButtonCase{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 200},
                    ButtonCase{SDL_CONTROLLER_BUTTON_START, 207}, ButtonCase{SDL_CONTROLLER_BUTTON_BACK, 208},
                    ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37}, ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, 38},
                    ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39},
                    ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40},
                    ButtonCase{SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
                    ButtonCase{SDL_CONTROLLER_BUTTON_LEFTSTICK, std::nullopt}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A stick axis must give no key at all, or moving a stick would press one.
TEST(PadAxis, OnlyTriggersAreKeys) {
  EXPECT_EQ(virtualKeyForPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 201);
  EXPECT_EQ(virtualKeyForPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 202);
  EXPECT_EQ(virtualKeyForPadAxis(SDL_CONTROLLER_AXIS_LEFTX), std::nullopt);
  EXPECT_EQ(virtualKeyForPadAxis(SDL_CONTROLLER_AXIS_RIGHTY), std::nullopt);
}

// The gap between the two thresholds keeps a trigger resting near one of them from pressing and
// releasing over and over.
TEST(TriggerKey, PressesPastHalfAndReleasesBelowAQuarter) {
  using Change = TriggerKey::Change;
  // The change is what this one update reports, not the state: a trigger that stays down reports
  // None.
  struct Step {
    int value;
    Change change;
  };
  // SDL's triggers run from 0 to 32767. Half, in whole numbers, is 16383, which does not press
  // yet; 16384 does. A quarter is 8191, which still holds; 8190 releases. The last step shows that
  // a released trigger can be pressed again.
  const Step steps[] = {{10000, Change::None},    {16383, Change::None},     {16384, Change::Pressed},
                        {32767, Change::None},    {9000, Change::None},      {8191, Change::None},
                        {8190, Change::Released}, {0, Change::None},        {20000, Change::Pressed}};
  // One trigger lives through the whole table, so each row depends on those before it: 9000
  // reports None here because the key is already down.
  TriggerKey trigger;
  for (const Step& step : steps) {
    EXPECT_EQ(trigger.update(step.value), step.change) << "at " << step.value;
  }
  EXPECT_TRUE(trigger.isDown());
}

// Escape and Backspace reach the game as virtual key 8 instead of as a back request. Pad B is both
// a back source and virtual key 196; the pad's BACK button is only key 208.
TEST(BackSources, AcBackAndPadBOnly) {
  EXPECT_TRUE(isBackKey(SDLK_AC_BACK));
  EXPECT_FALSE(isBackKey(SDLK_ESCAPE));
  EXPECT_FALSE(isBackKey(SDLK_BACKSPACE));
  EXPECT_TRUE(isBackButton(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(isBackButton(SDL_CONTROLLER_BUTTON_BACK));
}

}  // namespace
