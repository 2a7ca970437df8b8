// The game program: no arguments, no environment of its own.
#include "winrt/LinuxWindow.h"

int main() { return runGameWindow(); }
