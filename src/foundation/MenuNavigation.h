#pragma once
// Menus move their keyboard and gamepad focus only while this is set; pointer
// actions clear it, confirming by key sets it.
extern bool keyNavigationActive;
