// The game program: no arguments, no environment of its own.
#include "winrt/GameInput.h"
#include "winrt/LinuxWindow.h"

int main() {
  connectGameInput();
  return runGameWindow();
}
