#pragma once
// What the garage gives the menus below it: the factories of its screens and
// its answers to the menus' questions. Installed once at start-up.
void installGarageMenuHooks();
