#pragma once
// The part keys of the text table: five chassis, eleven tyres, eleven
// engines. Kept apart from the texts so the data tool can check the library
// against them without the game's localisation.
extern const char* const kChassisTextKeys[5];
extern const char* const kTireTextKeys[11];
extern const char* const kEngineTextKeys[11];
