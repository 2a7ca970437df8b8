/*
 * Fixed lists of base text keys, each of which has its own row in the part text table.
 */
#include "garage/PartTextKeys.h"

// The array sizes repeat those in the header; a list with fewer strings would end in null
// pointers.
const char* const kChassisTextKeys[5] = {"JEEP", "MONSTERCAR", "RALLYCAR", "RACECAR", "BIGMONSTER"};
const char* const kTireTextKeys[11] = {"WINTERTIRE",  "STREETTIRE",      "MUDTIRE",         "MONSTERTIRE",
                                       "TRACTORTIRE", "SPACETIRE",       "GRAVELTIRE",      "WINTERTIREULTRA",
                                       "STREETTIREULTRA", "GRAVELTIREULTRA", "FORMULA"};
const char* const kEngineTextKeys[11] = {"ROW4",       "ROW6",       "V6",       "V8",       "V12",    "ELECTRIC1C",
                                         "ELECTRIC2C", "DIESELR4",   "DIESELR6", "DIESELV8", "TURBINE"};
