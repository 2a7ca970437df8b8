#pragma once
// The buttons' click.

// Plays the button click when sounds are on.
void playClickSound();
