/*
 * Holds the fixed table of vehicles and turns it into the list of records that is looked up,
 * counted, saved and loaded. build() saves the records that exist, empties the list, makes one new
 * record per table row with its texts translated, and then loads the saved state into each. Until
 * build() has run the list is empty, so lookups find nothing and counts are 0. Everything works on
 * one global list in table order, where a vehicle's position is not the same thing as its number.
 * Two further globals tie the catalogue to the saved records at start-up.
 */
#include "vehicles/core/CarCatalog.h"

#include "foundation/Localization.h"
#include "foundation/SavedRecords.h"
#include "vehicles/core/CarSavedRecords.h"
#include "world/StageInfo.h"

// Empty until CarCatalog::build() fills it. The vector itself stays at one address for the whole
// run, but its elements do not: each build clears it and pushes new records, so a pointer or
// reference to a CarInfo, or to a string inside one, must not be kept across a build. Keep the id
// or the position instead. It sits outside the unnamed namespace and so has external linkage,
// unlike the helpers below.
std::vector<CarInfo> carCatalog;

namespace {

// Nothing here refers to this object by name; constructing it is its whole use. That happens with
// the file's other globals and not in build(), so rebuilding the catalogue does not register the
// records a second time.
const SavedRecords::Registration carRecordsRegistration(SavedRecords::Kind::vehicles, carSavedRecords());

// One upgrade as written in the table. Rows are filled by position, without member names, so the
// order of the members here is the order of the values in each brace list, and a new member in the
// middle shifts those after it. Neighbours share types, so swapped values, such as key and name or
// maxLevel and basePrice, still compile. The pointers refer to string literals, which live as long
// as the program, so nothing has to free them.
struct UpgradeRow {
  // Cannot be derived from the vehicle's id: screwtharn has screw_tharn_engine, chopperbike has
  // chopper_engine next to bike_fork, and sleigh has plain reindeers. All keys in the table
  // differ. makeRecord() makes a second key by adding H, so a new key must also differ from an
  // existing one with H at its end.
  const char* key;
  // Goes through the translation and may say something else than the key suggests: tank_tires
  // reads TRACKS and screw_tharn_tires reads SCREW. It repeats across vehicles, so it does not
  // identify an upgrade.
  const char* name;
  // The level at which countFullyUpgraded() takes the upgrade as complete. It runs from 4 for
  // reindeers to 25 for several tires and fuel tanks, so code must not assume a common top level.
  int maxLevel;
  int basePrice;
  // Shared by many upgrades and not tied to one kind: tractor_stability and racecar_downforce both
  // use MainMenuUpgradeDownforce, while screw_tharn_stability uses MainMenuUpgradeSuspension. Tell
  // upgrades apart by key or position, not by icon.
  const char* iconKey;
  const char* text;
};

// One vehicle as written in the table, again filled by member position. The seven members from id
// to description are all const char*, so two swapped strings compile without complaint and show up
// only as a wrong icon or text. The upgrades come last and may be an empty list, as in the row of
// custom1.
struct VehicleRow {
  // The vehicle's own number, which is not always its position. The two agree for positions 0 to
  // 31; after that bubblecar sits at position 32 with number 33 and sleigh at position 33 with
  // number 32. A number must therefore not be used as an index into the catalogue, nor an index as
  // a number.
  int number;
  // Compared whole by indexOfId() and handed to the stage records for their per-vehicle key names,
  // so changing an id changes those names too. Keep the word custom out of the id of an ordinary
  // vehicle, because isGarageRecord() looks for it anywhere in the string.
  const char* id;
  // A full file name with its extension, unlike the next two, which are given without one. None of
  // the three can be worked out from the id: dieseltruck uses car-icon-4x4.png, and the
  // vehicleIcon of train ends in rollercoaster.
  const char* iconFile;
  const char* menuIcon;
  const char* vehicleIcon;
  const char* displayText;  // translated for the shown name
  // Stored as written, without translation, so it does not change with the language. It equals
  // displayText in all rows but the first, where the shown name is GARAGE and this one is
  // CUSTOMCAR.
  const char* nameText;
  const char* description;
  // Doubles as the starting lock: a price of 0 makes the record start unlocked, which in this
  // table holds for jeep alone. Setting another price to 0 therefore also hands that vehicle out
  // from the start.
  int price;
  int currency;
  // An entry's index here is also its index in CarInfo::upgrades, and the same index means
  // different things from vehicle to vehicle: at 1 jeep has its suspension, tractor its tires and
  // electric its battery. Insert or reorder entries only together with the code that reads them by
  // index.
  std::vector<UpgradeRow> upgrades;
};

// Selection order. Upgrade order matters: vehicles read their tuning by
// position. The last two records carry each other's numbers.
const std::vector<VehicleRow>& vehicleRows() {
  // Built on the first call and kept until the program ends, so later calls return the same table.
  // Being local to the function, it cannot be read before it is made, even if another global's
  // constructor were to ask for it early. The table has 34 rows, positions 0 to 33, and each row
  // but the first has four upgrades. A row's place decides the position seen by indexOfId() and
  // vehicleIdOfSlot(): one inserted in the middle moves all later vehicles by one, while one added
  // at the end leaves existing positions alone.
  static const std::vector<VehicleRow> rows = {
    {0, "custom1", "car-icon-garage.png", "caricons/garage", "caricons/vehicle-icon-garage", "GARAGE", "CUSTOMCAR", "It's your custom car!", 300, 1,
     {}},
    {1, "jeep", "car-icon-jeep.png", "caricons/icon-car-jeep", "caricons/vehicle-icon-jeep", "VELTRAXER", "VELTRAXER", "", 0, 0,
     {{"jeep_engine", "ENGINE", 13, 1000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"jeep_suspension", "SUSPENSION", 14, 1000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"jeep_tires", "TIRES", 16, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"jeep_awd", "4WD", 10, 1000, "MainMenuUpgradeAWD", "Improving all wheel drive system will result in better traction and better handling of the vehicle."}}},
    {2, "bike", "car-icon-motocross-bike.png", "caricons/motocross-bike", "caricons/vehicle-icon-motocrossbike", "MOTOCROSS BIKE", "MOTOCROSS BIKE", "Race the hills with this impressive turboed motocross bike.", 75000, 0,
     {{"bike_engine", "ENGINE", 12, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"bike_suspension", "SUSPENSION", 14, 1000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"bike_tires", "TIRES", 16, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"bike_rotation", "MID-AIR CONTROL", 10, 3000, "MainMenuUpgradeBikeRotation", "Makes your bike turn faster in mid-air making tricks easier and allow more control on landing."}}},
    {3, "monster", "car-icon-monster.png", "caricons/monster", "caricons/vehicle-icon-monster", "MONSTER TRUCK", "MONSTER TRUCK", "With large wheels and a supercharged engine this car really gives a new experience for Veltraxing!", 100000, 0,
     {{"monster_engine", "ENGINE", 14, 1000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"monster_suspension", "SUSPENSION", 16, 1000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"monster_tires", "TIRES", 18, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"monster_awd", "4WD", 10, 1000, "MainMenuUpgradeAWD", "Improving all wheel drive system will result in better traction and better handling of the vehicle."}}},
    {4, "tractor", "car-icon-tractor.png", "caricons/icon-car-tractor", "caricons/vehicle-icon-tractor", "TRACTOR", "TRACTOR", "The tractor is slow and heavy but has great traction and plenty of torque (and a tendency to roll over in steep terrain). Not recommended for caves.", 100000, 0,
     {{"tractor_engine", "ENGINE", 16, 1000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"tractor_tires", "TIRES", 15, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"tractor_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."},
      {"tractor_stability", "STABILITY", 15, 1000, "MainMenuUpgradeDownforce", "Keeps the tractor from rolling over on steep hills."}}},
    {5, "hippievan", "car-icon-hippievan.png", "caricons/icon-car-hippievan", "caricons/vehicle-icon-hippievan", "HIPPIE VAN", "HIPPIE VAN", "The hippie van has plenty of fuel but suffers from loose tires! These tree huggers have also figured out how to drive around trees.", 120000, 0,
     {{"hippievan_engine", "ENGINE", 15, 1200, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"hippievan_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"hippievan_boost", "BOOST", 10, 5000, "MainMenuUpgradeBoost", "Automatic boost gives additional speed for a small duration. Upgrade increases boost power."},
      {"hippievan_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {6, "onewheeler", "car-icon-onewheeler.png", "caricons/onewheeler", "caricons/vehicle-icon-onewheeler", "ONEWHEELER", "ONEWHEELER", "Driving the hills with this offroad personal transporter is a real challenge!", 150000, 0,
     {{"onewheeler_engine", "ENGINE", 16, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"onewheeler_suspension", "SUSPENSION", 14, 1000, "MainMenuUpgradeSuspension", "Improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"onewheeler_tires", "TIRES", 25, 1500, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"onewheeler_battery", "BATTERY", 20, 1200, "MainMenuUpgradeBattery", "Improved energy efficiency allows the vehicle to driver further with one charge."}}},
    {7, "quadbike", "car-icon-quadbike.png", "caricons/quadbike", "caricons/vehicle-icon-quadbike", "QUAD BIKE", "QUAD BIKE", "4x4 quad bike with almost the same agility as the bike offers you a different ride.", 175000, 0,
     {{"quadbike_engine", "ENGINE", 12, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"quadbike_suspension", "SUSPENSION", 14, 1100, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"quadbike_tires", "TIRES", 16, 1100, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"quadbike_awd", "4WD", 10, 1200, "MainMenuUpgradeAWD", "Improving all wheel drive system will result in better traction and better handling of the vehicle."}}},
    {8, "trophytruck", "car-icon-trophy.png", "caricons/icon-car-trophy", "caricons/vehicle-icon-trophy", "TROPHY TRUCK", "TROPHY TRUCK", "The highest class of off-road racing vehicles!", 200000, 0,
     {{"trophytruck_engine", "ENGINE", 16, 2500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"trophytruck_suspension", "SUSPENSION", 15, 2000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"trophytruck_tires", "TIRES", 25, 2000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"trophytruck_fuel", "FUEL", 20, 1700, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {9, "touristbus", "car-icon-touristbus.png", "caricons/touristbus", "caricons/vehicle-icon-touristbus", "TOURIST BUS", "TOURIST BUS", "Rusko decided to take a shower and give people a ride while climbing hills! Not suitable for cave levels!", 200000, 0,
     {{"touristbus_engine", "ENGINE", 15, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"touristbus_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"touristbus_tires", "TIRES", 20, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"touristbus_fuel", "FUEL", 25, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {10, "racecar", "car-icon-racecar.png", "caricons/racecar", "caricons/vehicle-icon-racecar", "RACE CAR", "RACE CAR", "High power and aerodynamic ultimate veltraxing vehicle. Upgrade downforce to make this car follow the road like a magnet.", 250000, 0,
     {{"racecar_engine", "ENGINE", 12, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"racecar_suspension", "SUSPENSION", 14, 1000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"racecar_tires", "TIRES", 16, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"racecar_downforce", "DOWNFORCE", 10, 3000, "MainMenuUpgradeDownforce", "Down force pushes your car downwards when the speed increases improving traction."}}},
    {11, "screwtharn", "car-icon-screw-tharn.png", "caricons/screw-tharn", "caricons/vehicle-icon-screwtharn", "THARN SCREW", "THARN SCREW", "Dorn Ashvale designed, you voted, the ultimate fan vehicle, the Tharn Screw!", 300000, 0,
     {{"screw_tharn_engine", "ENGINE", 18, 1250, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"screw_tharn_stability", "STABILITY", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the screw more stable on bumps."},
      {"screw_tharn_tires", "SCREW", 15, 1000, "MainMenuUpgradeScrew", "Improved screw result in better traction and better power delivery to the ground."},
      {"screw_tharn_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {12, "policecar", "car-icon-policecar.png", "caricons/icon-car-policecar", "caricons/vehicle-icon-policecar", "POLICE CAR", "POLICE CAR", "Beware all speeding veltraxers, the police is now patrolling the hills.", 350000, 0,
     {{"policecar_engine", "ENGINE", 15, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"policecar_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"policecar_tires", "TIRES", 25, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"policecar_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {13, "ambulance", "car-icon-ambulance.png", "caricons/ambulance", "caricons/vehicle-icon-ambulance", "AMBULANCE", "AMBULANCE", "In case of emergency, call 555-NECK-FLIP.", 400000, 0,
     {{"ambulance_engine", "ENGINE", 16, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"ambulance_suspension", "SUSPENSION", 16, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"ambulance_tires", "TIRES", 20, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"ambulance_fuel", "FUEL", 25, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {14, "electric", "car-icon-electric.png", "caricons/icon-car-electric", "caricons/vehicle-icon-electric", "ELECTRIC CAR", "ELECTRIC CAR", "A small beast, full of green energy", 450000, 0,
     {{"electric_engine_rear", "ENGINE REAR", 18, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"electric_battery", "BATTERY", 20, 2000, "MainMenuUpgradeBatteryCar", "Longer drive with improved battery"},
      {"electric_tires", "TIRE SIZE", 16, 1800, "MainMenuUpgradeTiresSize", "Bigger tires helps maneuvering on the bumpy road."},
      {"electric_engine_front", "ENGINE FRONT", 18, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."}}},
    {15, "dieseltruck", "car-icon-4x4.png", "caricons/4x4", "caricons/vehicle-icon-4x4", "SUPER DIESEL 4X4", "SUPER DIESEL 4X4", "Ready for the super turbo whistle and black smoke? With powerful engine and large wheelbase this really is an unique experience!", 500000, 0,
     {{"dieseltruck_engine", "ENGINE", 15, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"dieseltruck_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"dieseltruck_tires", "TIRES", 20, 1000, "MainMenuUpgradeTires", "Improved tracks result in better traction and better power delivery to the ground."},
      {"dieseltruck_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {16, "rallycar", "car-icon-rallycar.png", "caricons/rallycar", "caricons/vehicle-icon-rallycar", "RALLY CAR", "RALLY CAR", "Powerful engine and downforce upgraded provide the most ultimate combination for veltraxing.", 750000, 0,
     {{"rallycar_engine", "ENGINE", 13, 1800, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"rallycar_suspension", "SUSPENSION", 14, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"rallycar_tires", "TIRES", 17, 1250, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"rallycar_downforce", "DOWNFORCE", 10, 3000, "MainMenuUpgradeDownforce", "Down force pushes your car downwards when the speed increases improving traction."}}},
    {17, "dragster", "car-icon-dragster.png", "caricons/dragster", "caricons/vehicle-icon-dragster", "DRAGSTER", "DRAGSTER", "Top fuel dragster! Insanely fast, but be careful, it's not easy to control!", 800000, 0,
     {{"dragster_engine", "ENGINE", 20, 2500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"dragster_tires", "TIRES", 15, 2000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"dragster_fuel", "FUEL", 20, 2000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."},
      {"dragster_stability", "STABILITY", 18, 2000, "MainMenuUpgradeDownforce", "Keeps the vehicle from rolling over on steep hills."}}},
    {18, "firetruck", "car-icon-firetruck.png", "caricons/firetruck", "caricons/vehicle-icon-firetruck", "FIRE TRUCK", "FIRE TRUCK", "Vudovudav Fear & Rescue at your service!", 800000, 0,
     {{"firetruck_engine", "ENGINE", 20, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"firetruck_brakes", "BRAKES", 20, 1500, "MainMenuUpgradeBrake", "Improved brakes makes car to stop faster. Warning: strong brakes may decrease structural integrity"},
      {"firetruck_tire", "TIRE SIZE", 10, 8000, "MainMenuUpgradeTiresSize", "Bigger tires helps maneuvering on the bumpy road."},
      {"firetruck_fuel", "FUEL", 25, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {19, "chopperbike", "car-icon-chopper-bike.png", "caricons/icon-car-chopper", "caricons/vehicle-icon-chopper", "CHOPPER", "CHOPPER", "Have a good seat and take some easy ride with the chopper!", 1000000, 0,
     {{"chopper_engine", "ENGINE", 12, 3500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"chopper_suspension", "SUSPENSION", 14, 3000, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the bike more stable on bumps."},
      {"bike_sissybar", "SEAT", 10, 3000, "MainMenuUpgradeBikeSeat", "Rollcage for the bike."},
      {"bike_fork", "FORK", 10, 3000, "MainMenuUpgradeBikeFork", "Makes your bike more stable (and cooler)."}}},
    {20, "lowrider", "car-icon-lowrider.png", "caricons/icon-car-lowrider", "caricons/vehicle-icon-lowrider", "LOWRIDER", "LOWRIDER", "Rule the streets with this hip hopper!", 1000000, 0,
     {{"lowrider_engine", "ENGINE", 15, 2500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"lowrider_tires", "TIRES", 25, 2000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"lowrider_suspension_rear", "REAR HEIGHT", 15, 2500, "MainMenuUpgradeSuspension", "Higher suspension helps you in uneven terrain and gives you more jumping power."},
      {"lowrider_suspension_front", "FRONT HEIGHT", 15, 2500, "MainMenuUpgradeSuspension", "Higher suspension helps you in uneven terrain and gives you more hopping power."}}},
    {21, "tank", "car-icon-tank.png", "caricons/tank", "caricons/vehicle-icon-tank", "TANK", "TANK", "It's a tank!", 1000000, 0,
     {{"tank_engine", "ENGINE", 16, 1250, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"tank_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the tank more stable on bumps."},
      {"tank_tires", "TRACKS", 20, 1000, "MainMenuUpgradeTires", "Improved tracks result in better traction and better power delivery to the ground."},
      {"tank_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {22, "snowmobile", "car-icon-snowmobile.png", "caricons/snowmobile", "caricons/vehicle-icon-snowmobile", "SNOW MOBILE", "SNOW MOBILE", "Great traction in the ice and snow. Fully upgraded it becomes a fun vehicle for other levels too!", 1000000, 0,
     {{"snowmobile_engine", "ENGINE", 17, 1250, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"snowmobile_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"snowmobile_tires", "TRACKS", 20, 1000, "MainMenuUpgradeTires", "Improved tracks result in better traction and better power delivery to the ground."},
      {"snowmobile_fuel", "FUEL", 20, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {23, "superoffroad", "car-icon-super-offroad.png", "caricons/icon-car-super-offroad", "caricons/vehicle-icon-super-offroad", "SUPER OFFROAD", "SUPER OFFROAD", "What do you expect?! It's a race car on tracks with a huge V8 stuffed into it! ", 1000000, 0,
     {{"superoffroad_engine", "ENGINE", 20, 2500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"superoffroad_tires", "TRACKS", 20, 3000, "MainMenuUpgradeTires", "Improved tracks result in better traction and better power delivery to the ground."},
      {"superoffroad_downforce", "DOWNFORCE", 15, 4000, "MainMenuUpgradeDownforce", "Down force pushes your car downwards when the speed increases improving traction."},
      {"superoffroad_fuel", "FUEL", 15, 2000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {24, "truck", "car-icon-truck.png", "caricons/truck", "caricons/vehicle-icon-truck", "TRUCK", "TRUCK", "Weight, power, turbo whistle and attitude! And upgradeable very large fuel tank!", 1000000, 0,
     {{"truck_engine", "ENGINE", 15, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"truck_suspension", "SUSPENSION", 15, 1250, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the vehicle more stable on bumps."},
      {"truck_tires", "TIRES", 20, 1000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"truck_fuel", "FUEL", 25, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {25, "dunebuggy", "car-icon-dunebuggy.png", "caricons/dunebuggy", "caricons/vehicle-icon-dunebuggy", "DUNE BUGGY", "DUNE BUGGY", "Quick, good traction and a handy veltraxing vehicle!", 800000, 0,
     {{"dunebuggy_engine", "ENGINE", 16, 2000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"dunebuggy_suspension", "SUSPENSION", 15, 1500, "MainMenuUpgradeSuspension", "Lower weight point and improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"dunebuggy_tires", "TIRES", 25, 1500, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"dunebuggy_fuel", "FUEL", 20, 1200, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {26, "hovercraft", "car-icon-hovercraft.png", "caricons/hovercraft", "caricons/vehicle-icon-hovercraft", "HOVERCRAFT", "HOVERCRAFT", "Climb the steepest hills with this powerful vehicle. Especially fast on stages with low friction.", 1000000, 0,
     {{"hovercraft_engine", "ENGINE", 14, 2000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"hovercraft_stability", "STABILITY", 20, 1500, "MainMenuUpgradeDownforce", "Rotating engine improves stability when climbing steep hills."},
      {"hovercraft_friction", "FRICTION", 16, 1500, "MainMenuUpgradeFriction", "Improved cushion material reduces friction and results in higher ground speed."},
      {"hovercraft_aerodynamics", "AERODYNAMICS", 20, 1400, "MainMenuUpgradeAerodynamics", "Improved aerodynamics reduces air resistance and results in higher top speed."}}},
    {27, "minibike", "car-icon-minibike.png", "caricons/icon-car-minibike", "caricons/vehicle-icon-minibike", "MINIBIKE", "MINIBIKE", "This agile childhood ride becomes a powerful little beast when fully upgraded.", 1000000, 0,
     {{"minibike_engine", "ENGINE", 20, 1400, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"minibike_suspension", "SUSPENSION", 15, 1200, "MainMenuUpgradeSuspension", "Improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"minibike_tires", "TIRES", 20, 1400, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"minibike_fuel", "FUEL", 25, 1000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {28, "bigtharn", "car-icon-bigtharn.png", "caricons/icon-car-bigtharn", "caricons/vehicle-icon-bigtharn", "BIG THARN", "BIG THARN", "Prepare for true monster mayhem with this huge truck.", 1200000, 0,
     {{"bigtharn_engine", "ENGINE", 16, 3000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"bigtharn_stability", "STABILITY", 18, 2500, "MainMenuUpgradeDownforce", "Lower center of mass keeps the vehicle from rolling over on steep hills."},
      {"bigtharn_rollcage", "ROLL CAGE", 10, 5000, "MainMenuUpgradeRollCage", "Improved roll cage material can take more damage before breaking."},
      {"bigtharn_fuel", "FUEL", 25, 1500, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {29, "train", "car-icon-train.png", "caricons/train", "caricons/vehicle-icon-rollercoaster", "KIDDIE EXPRESS", "KIDDIE EXPRESS", "Powerful train with two carriages. Enjoy the ride!", 1500000, 0,
     {{"train_engine", "ENGINE", 16, 3000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"train_suspension", "SUSPENSION", 14, 2500, "MainMenuUpgradeSuspension", "Improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"train_tires", "TIRES", 25, 2500, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"train_fuel", "FUEL", 25, 2000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {30, "moonlander", "car-icon-moonlander.png", "caricons/icon-car-moonlander", "caricons/vehicle-icon-moonlander", "MOONLANDER", "MOONLANDER", "Prepare for liftoff! This agile lunar rover is equipped with thrusters!", 1500000, 0,
     {{"moonlander_engine", "ENGINE", 20, 3000, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"moonlander_suspension", "SUSPENSION", 15, 2500, "MainMenuUpgradeSuspension", "Improved shock absorption improves stability at high speeds and makes the car more stable on bumps."},
      {"moonlander_thruster", "THRUSTER", 8, 20000, "MainMenuUpgradeThruster", "Improved thruster technology results in better power delivery."},
      {"moonlander_fuel", "FUEL", 25, 2000, "MainMenuUpgradeFuel", "Improving the fuel tank size makes it possible to drive further."}}},
    {31, "hotrod", "car-icon-hotrod.png", "caricons/icon-car-hotrod", "caricons/vehicle-icon-hotrod", "HOT ROD", "HOT ROD", "Tune up your own super hot rod!", 1500000, 0,
     {{"hotrod_rear_tire", "REAR TIRE SIZE", 10, 12000, "MainMenuUpgradeTiresSize", "Bigger tires helps maneuvering on the bumpy road."},
      {"hotrod_drive", "4WD", 20, 1500, "MainMenuUpgradeAWD", "Adjust drive balance between rear-wheel drive and four-wheel drive"},
      {"hotrod_engine", "ENGINE", 20, 1500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Improved engine also weights more."},
      {"hotrod_front_tire", "FRONT TIRE SIZE", 10, 12000, "MainMenuUpgradeTiresSize", "Bigger tires helps maneuvering on the bumpy road."}}},
    {33, "bubblecar", "car-icon-bubblecar.png", "caricons/icon-car-bubblecar", "caricons/vehicle-icon-bubblecar", "THE ROCKET", "THE ROCKET", "Is it a car or an aeroplane?", 1500000, 0,
     {{"bubblecar_engine", "ENGINE", 15, 2500, "MainMenuUpgradeEngine", "Improved engine parts result in power increase. Higher horsepower helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"bubblecar_tires", "TIRES", 25, 2000, "MainMenuUpgradeTires", "Improved tires result in better traction and better power delivery to the ground."},
      {"bubblecar_suspension", "SUSPENSION", 15, 2500, "MainMenuUpgradeSuspension", "Better suspension helps you in uneven terrain."},
      {"bubblecar_rocket", "ROCKET", 15, 6000, "MainMenuUpgradeRocket", "Stronger rocket gives you more flight time."}}},
    {32, "sleigh", "car-icon-sleigh.png", "caricons/sleigh", "caricons/vehicle-icon-sleigh", "SLEIGH", "SLEIGH", "More horsepower with real animals!", 1000000, 0,
     {{"reindeers", "REINDEER", 4, 90000, "MainMenuUpgradeReindeers", "More reindeer means more power! Reindeer helps you climb hills and make longer jumps and tricks for more bonuses."},
      {"sleigh_suspension", "SUSPENSION", 15, 2000, "MainMenuUpgradeReindeerSuspension", "Improved shock absorption improves stability at high speeds and makes the reindeer more stable on bumps."},
      {"reindeer_shoes", "REINDEER SHOES", 25, 1500, "MainMenuUpgradeReindeerShoes", "Improved shoes result in better traction and better power delivery to the ground."},
      {"reindeer_food", "FOOD", 25, 1500, "MainMenuUpgradeReindeerFood", "No food, no go. Improved feedbag size makes it possible to drive further."}}},
  };
  return rows;
}

// Empty text is answered here with an empty string and does not reach Localization::translate(),
// so a row may leave a text blank without needing a translation for it. The first character is
// read without a null check: text has to point to a string, as the literals in the table do.
std::string translated(const char* text) { return *text ? Localization::translate(text) : std::string(); }

// Makes a record with the values a vehicle has before its saved state is loaded. It works from the
// row and the translation alone and does not touch the catalogue; adding the record and loading it
// are left to build(). Texts are translated once, here, and stored, so a record made earlier keeps
// its wording when the translation changes, until build() makes a new one.
CarInfo makeRecord(const VehicleRow& row) {
  CarInfo car;
  car.number = row.number;
  car.id = row.id;
  car.iconFile = row.iconFile;
  car.menuIcon = row.menuIcon;
  car.vehicleIcon = row.vehicleIcon;
  car.displayName = translated(row.displayText);
  car.nameText = row.nameText;
  car.description = translated(row.description);
  car.price = row.price;
  // A starting value only: price 0 gives true, the 75000 of bike gives false, and so does the 300
  // of custom1. build() loads the saved state after this and not before, so this line cannot
  // overwrite what was loaded.
  car.unlocked = row.price == 0;
  car.currency = row.currency;
  // Appends in table order, so index i in the row becomes index i in car.upgrades. For electric
  // that gives 0 rear engine, 1 battery, 2 tire size and 3 front engine. For a row without
  // upgrades the loop does not run and the list stays empty.
  for (const UpgradeRow& u : row.upgrades) {
    // A fresh object for each round, so nothing carries over from the upgrade before. Its level is
    // not set in this function and keeps the starting value that CarUpgradeInfo gives it.
    CarUpgradeInfo upgrade;
    upgrade.key = u.key;
    // jeep_engine gives jeep_engineH. The std::string around u.key is needed, since a character
    // pointer and a literal cannot be added.
    upgrade.highestKey = std::string(u.key) + "H";
    upgrade.displayName = translated(u.name);
    upgrade.description = translated(u.text);
    upgrade.iconKey = u.iconKey;
    upgrade.maxLevel = u.maxLevel;
    upgrade.basePrice = u.basePrice;
    car.upgrades.push_back(std::move(upgrade));
  }
  return car;
}

// A substring search, so it would match custom2 or mycustomcar as well as custom1. No other id in
// the table contains the word. Both counts below leave matching records out, so an ordinary
// vehicle given such an id would silently drop out of them.
bool isGarageRecord(const CarInfo& car) { return car.id.find("custom") != std::string::npos; }

// The id of a vehicle slot; none where the catalogue is shorter.
const std::string* vehicleIdOfSlot(int slot) {
  // The slot is a position in the catalogue, not a vehicle number: once built, 32 gives bubblecar
  // and 33 gives sleigh, while 34 and up or a negative slot gives null. Negative values have to be
  // caught here, because the cast below would turn -1 into a huge index. Before the first build
  // the size is 0 and each slot gives null, so the caller must check the result.
  if (slot < 0 || slot >= static_cast<int>(carCatalog.size())) return nullptr;
  // Points into the record itself, so it holds only until the next build() clears the list; copy
  // the id if it is needed for longer.
  return &carCatalog[static_cast<std::size_t>(slot)].id;
}

// The stage records name their per-vehicle keys by the catalogue's ids
// wherever the catalogue is part of the program: installed before main, it
// reads whatever the catalogue holds at the time.
[[maybe_unused]] const bool stageRecordsKnowTheCatalogue = (setVehicleIdSource(&vehicleIdOfSlot), true);

}  // namespace

namespace CarCatalog {

// Makes the catalogue afresh in four steps whose order matters: save, clear, make, load. On the
// first call the list is empty and the saving loop does nothing. On later calls the records have
// to be saved before clear() destroys them, and the new ones must exist before load() can fill
// them.
void build() {
  // Whatever changed since the last save survives the rebuild.
  for (const CarInfo& car : carCatalog) car.save();
  // Destroys each record with its strings and upgrade list. Without this a second build would
  // append another 34 records, and indexOfId() would keep finding the old ones, which come first.
  carCatalog.clear();
  for (const VehicleRow& row : vehicleRows()) carCatalog.push_back(makeRecord(row));
  // A loop of its own, run when all records are in place and the growing vector no longer moves
  // them. It takes each car by reference; a copy would receive the loaded state and be thrown
  // away.
  for (CarInfo& car : carCatalog) car.load();
}

// Hands out the list itself for reading and changing, not a copy. The caller does not own it and
// must not delete it. The address is not null and is the same before and after a build, so this
// pointer may be kept, though pointers to its elements may not. Adding, removing or reordering
// elements through it would break the match between positions and table rows.
std::vector<CarInfo>* instance() { return &carCatalog; }

// Compares ids one by one from the front and returns the position of the first match. The match is
// exact, including case: after a build jeep gives 1 and Jeep gives -1. The result is an index into
// the vector of instance() and not CarInfo::number: sleigh gives 33 although its number is 32.
// Test for -1 before indexing with it; it is also the answer for each id before the first build.
int indexOfId(const std::string& id) {
  for (std::size_t i = 0; i < carCatalog.size(); ++i)
    if (carCatalog[i].id == id) return static_cast<int>(i);
  return -1;
}

// Counts from the live records on each call, so an unlock shows at once and no stored total can go
// stale. Records fresh from the table, before saved state is loaded, give 1: jeep is free, and the
// others, custom1 aside, have a price. With this table the result cannot exceed 33, because the
// garage record is left out.
int countUnlocked() {
  int count = 0;
  for (const CarInfo& car : carCatalog)
    if (car.unlocked && !isGarageRecord(car)) ++count;
  return count;
}

// Counts the vehicles with each upgrade at its own maxLevel. Jeep needs levels 13, 14, 16 and 10;
// at 13, 14, 16 and 9 it is not counted. The unlocked flag plays no part in this count.
int countFullyUpgraded() {
  int count = 0;
  for (const CarInfo& car : carCatalog) {
    // Has to come before the look at the upgrades: custom1 has an empty list, for which full would
    // stay true, so it would be counted.
    if (isGarageRecord(car)) continue;
    // Starts true and can only turn false. An added vehicle with no upgrades and no custom in its
    // id would therefore count as fully upgraded from the start.
    bool full = true;
    // Once full is false, && skips the comparison for the remaining upgrades, so one incomplete
    // upgrade settles it. The test is for equality: a level above maxLevel does not count as
    // complete either, and changing a maxLevel in the table changes this result.
    for (const CarUpgradeInfo& upgrade : car.upgrades) full = full && upgrade.level == upgrade.maxLevel;
    if (full) ++count;
  }
  return count;
}

}  // namespace CarCatalog
