#pragma once
// A stage's background file: a JSON object whose "parallax_layers" array
// describes the stage's parallax layers, one BackgroundLayer per element.
#include <string>
#include <vector>

#include "world/BackgroundLayer.h"

// Appends the file's layers to `layers`. A missing file adds nothing,
// silently; a file that is not JSON adds nothing and shows "JSON parse
// error"; a value of the wrong type keeps that key's default with a warning.
void readBackgroundFile(const char* path, std::vector<BackgroundLayer>& layers);

// The same from text already read; `path` names the file in messages.
void parseBackgroundFile(const std::string& text, const char* path, std::vector<BackgroundLayer>& layers);
