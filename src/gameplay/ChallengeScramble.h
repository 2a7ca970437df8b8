#pragma once
// The daily challenge's remote configuration travels as base64 text of its
// JSON, XORed with a fixed table. The game and the encoder under tools/ share
// this one file, so both always use the same table.
#include <string>
#include <string_view>

// XORs byte i with table byte i mod 256. The same call scrambles and unscrambles.
void scrambleChallengeConfig(std::string& bytes);

// JSON text -> scrambled -> standard base64 with padding: the remote setting's text.
std::string encodeChallengeConfig(std::string_view json);
