/*
 * Keeps the English wording in two constant arrays and unfolds them into one map from key to text.
 * buildPartTextTable fills the map and partTextTable does so on demand, while lookupPartText only
 * reads it and passes the text on for translation. One of the two filling calls therefore has to
 * come before the first lookup, or keys come back as they are.
 */
#include "garage/PartTextTable.h"

#include "foundation/Localization.h"

namespace {

// One row becomes three map entries: JEEP gives JEEP for the name, JEEP_DESC for the description
// and JEEP_AD for the advantage line.
struct PartTexts {
  const char* key;
  const char* name;
  const char* description;
  const char* advantage;
};

// The keys must match those in PartTextKeys.cpp letter for letter, as the map finds a text by its
// exact key. The order of the rows has no effect on lookups.
const PartTexts kParts[] = {
    {"JEEP", "VELTRAXER", "Custom Rusko's Veltraxer chassis. Good all-around car.", "AWD;upgrade"},
    {"MONSTERCAR", "MONSTER TRUCK", "Monster car chassis. Good for air time tricks.", "4WD;Monsterous"},
    {"RALLYCAR", "RALLY CAR", "Lightweight rally car chassis.", "4WD;Light"},
    {"RACECAR", "RACE CAR", "2WD racer chassis. Fast with adjustable downforce.", "-20%;weight"},
    {"BIGMONSTER", "BIG MONSTER", "Big monster chassis. Real off-road monster.", "4WD;Monsterous"},
    {"WINTERTIRE", "WINTER", "Best in winter and ice levels!", "+30%;more grip"},
    {"STREETTIRE", "STREET", "Improved traction in asphalt levels!", "+30%;more grip"},
    {"MUDTIRE", "MUD", "Extra traction on mud surfaces!", "+60%;more grip"},
    {"MONSTERTIRE", "MONSTER", "Huge size, works everywhere!", "+50%;more size"},
    {"TRACTORTIRE", "TRACTOR", "Fun drive everywhere!", "+40%;more size"},
    {"SPACETIRE", "SPACE", "Perfect for driving in space!", "+60%;more grip"},
    {"GRAVELTIRE", "GRAVEL", "Perfect for driving in gravel!", "+30%;more grip"},
    {"WINTERTIREULTRA", "WINTER PRO", "Improved winter tire!", "+60%;more grip"},
    {"STREETTIREULTRA", "STREET PRO", "Improved street tire for asphalt!", "+60%;more grip"},
    {"GRAVELTIREULTRA", "GRAVEL PRO", "Improved gravel tire!", "+60%;more grip"},
    {"FORMULA", "FORMULA", "Street race tire!", "+80%;more grip"},
    {"ROW4", "INLINE 4", "Basic inline 4 engine.", "-20%;fuel"},
    {"ROW6", "INLINE 6", "Naturally aspirated inline 6 engine", "+30%;power"},
    {"V6", "V6", "V6 sport engine with a supercharger.", "+40%;power"},
    {"V8", "V8", "V8 race engine with a supercharger.", "+60%;power"},
    {"V12", "V12", "V12 super engine with a supercharger", "+80%;power"},
    {"ELECTRIC1C", "ELECTRIC", "Eco engine with improved acceleration.", "+20%;Acceleration"},
    {"ELECTRIC2C", "ELECTRIC ZAP", "Superb eco engine with improved acceleration.", "+40%;Acceleration"},
    {"DIESELR4", "DIESEL 4", "Great fuel efficiency and torque.", "-50%;fuel"},
    {"DIESELR6", "DIESEL 6", "Excellent fuel efficiency and torque.", "+40%;torque"},
    {"DIESELV8", "DIESEL V8 TT", "V8 diesel with twin turbo.", "+40%;power"},
    {"TURBINE", "GAS TURBINE", "Super powerful and fast.", "+40%;power"},
};

// These share the map with the part keys and are stored after them, so a label with a part's key
// would replace that part's name. Only SPRINGFREQ shows a text that differs from its key.
const std::pair<const char*, const char*> kPropertyLabels[] = {
    {"AWD", "AWD"},         {"STABILITY", "STABILITY"}, {"DOWNFORCE", "DOWNFORCE"},
    {"SPRINGFREQ", "SPRINGS"}, {"FLYTURNRATE", "FLYTURNRATE"}, {"SIZE", "SIZE"},
    {"TRACTION", "TRACTION"}, {"SUSPENSION", "SUSPENSION"}, {"SURFACE", "SURFACE"},
    {"TORQUE", "TORQUE"},   {"POWER", "POWER"},         {"TURBO", "TURBO"},
    {"CHARGER", "CHARGER"}, {"FUEL", "FUEL"},
};

// A static inside the function is constructed on the first call, so the map exists even if another
// file's static initialiser asks for it.
std::map<std::string, std::string>& table() {
  static std::map<std::string, std::string> entries;
  return entries;
}

}  // namespace

void buildPartTextTable() {
  auto& entries = table();
  for (const PartTexts& part : kParts) {
    const std::string key = part.key;
    entries[key] = part.name;
    entries[key + "_DESC"] = part.description;
    entries[key + "_AD"] = part.advantage;
  }
  for (const auto& [key, text] : kPropertyLabels) entries[key] = text;
}

std::string lookupPartText(const char* key) {
  if (!key) return {};
  const auto& entries = table();
  const auto found = entries.find(key);
  // A miss returns the key untranslated, so a forgotten entry shows up as its raw key on screen.
  if (found == entries.end()) return key;
  return Localization::translate(found->second.c_str());
}

const std::map<std::string, std::string>& partTextTable() {
  // An empty map means it was not built yet. After the build it holds 27 parts times 3 texts plus
  // 14 labels, 95 entries.
  if (table().empty()) buildPartTextTable();
  return table();
}
