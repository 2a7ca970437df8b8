#pragma once
// English texts of the garage parts: names, descriptions, advantage lines
// ("value;label") and tuning labels. Records hold only the keys; every shown
// text goes through lookupPartText, which translates the English text.
#include <map>
#include <string>

// Stores the table's entries; an entry already present gets the new text.
void buildPartTextTable();

// The translated text of `key`, or the key itself when the table lacks it.
std::string lookupPartText(const char* key);

// Key -> English text (for the catalogue check and the data validator).
const std::map<std::string, std::string>& partTextTable();
