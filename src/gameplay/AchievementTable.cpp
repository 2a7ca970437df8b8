/*
 * Holds the source-language data from which the achievement table is built, and the lookups
 * between vehicles and their mastery records. The fixed lists are constant and untranslated; the
 * builder translates each row as it copies it, so a language change needs new records but no new
 * lists. A vehicle id leads to a mastery number, and that number to a title. The three lists share
 * one range of numbers, which are the keys of the finished table.
 */
#include "gameplay/AchievementTable.h"

#include "foundation/Localization.h"
#include "foundation/TitleCase.h"

namespace {

constexpr int kTurkishId = 16;

// Ties a vehicle to its mastery record. A vehicle without an entry gets no record and collects no
// mastery distance.
struct MasteryEntry {
  // Has to match the catalogue's id exactly, capitals included; otherwise the lookup gives -1 and
  // the vehicle's mastery record is not built.
  const char* vehicleId;
  // Must differ from the fixed records' numbers too: the builder assigns by number, so a repeated
  // one would replace the record stored before it.
  int number;
  // Passed to translate as it stands, so a change of wording here also changes the text that is
  // looked up.
  const char* title;
};

// Numbers 28 to 55 run without a gap, while 68, 70, 72, 77 and 80 sit between fixed records.
// Together with the two fixed lists, each number from 0 to 80 is used once, so a new record in any
// of them needs a number outside that range. Row order has no effect on the finished table, which
// is sorted by number; the searches below stop at the first match.
const MasteryEntry kMastery[] = {
    {"jeep", 28, "The Classic"},
    {"bike", 29, "Moon Grinder"},
    {"monster", 30, "Monster Truck Mayhem"},
    {"tractor", 31, "Dirt Farmer"},
    {"hippievan", 32, "Triptacular"},
    {"onewheeler", 33, "Personal Transport"},
    {"quadbike", 34, "Offroader"},
    {"touristbus", 35, "No Tips Required"},
    {"racecar", 36, "Iceman"},
    {"policecar", 37, "I Am the Law"},
    {"ambulance", 38, "Crazed Paramedic"},
    {"dieseltruck", 39, "Environmentalist"},
    {"rallycar", 40, "Tharn Rally Champion"},
    {"dragster", 41, "Highest Roller"},
    {"firetruck", 42, "Lord of Fire"},
    {"tank", 43, "Top Gun"},
    {"snowmobile", 44, "Powder Hound"},
    {"superoffroad", 45, "King of the Hill"},
    {"truck", 46, "Attitude Problem"},
    {"dunebuggy", 47, "Desert Racer"},
    {"hovercraft", 48, "The Softer Side"},
    {"minibike", 49, "Micro Maniac"},
    {"bigtharn", 50, "With Wheels Like These"},
    {"train", 51, "Safety Inspector"},
    {"moonlander", 52, "Apollo Crewmember"},
    {"sleigh", 53, "Rudolf's Big Brother"},
    {"hotrod", 54, "Rubber Burner"},
    {"electric", 55, "Battery charger"},
    {"screwtharn", 68, "Bottle Opener"},
    {"trophytruck", 70, "Terrain Rocket"},
    {"chopperbike", 72, "Road Warrior"},
    {"lowrider", 77, "Low Rider"},
    {"bubblecar", 80, "Test Pilot"},
};

}  // namespace

// The list is made on the first call and kept for the program's life, so the returned reference
// stays valid. Rows need not be in number order: 66 stands before 65 here, and the map the builder
// fills sorts them.
const std::vector<FixedAchievement>& fixedAchievementsBeforeMastery() {
  // The shown amount and the target are separate columns that have to be kept in step: row 16
  // fills "%d" with 10 and unlocks at a target of 10, and row 0 shows "1000m" for a target of
  // 1000. A number argument of 0 means there is none, so "Smash 1000 pumpkins" carries its amount
  // in the text. Rows that do not count steps have a target of 0 and unlock outright.
  static const std::vector<FixedAchievement> records = {
      {0, "TOTAL_DISTANCE_1_000", "First Hills", "achievements/totaldistance.png", "Drive %s", "1000m", 0, true, 1000, false},
      {1, "TOTAL_DISTANCE_10_000", "Journey Begins", "achievements/totaldistance.png", "Drive %s", "10000m", 0, true, 10000, false},
      {2, "TOTAL_DISTANCE_100_000", "Why Do I Climb the Mountain?", "achievements/totaldistance.png", "Drive %s", "100000m", 0, true, 100000, false},
      {3, "TOTAL_DISTANCE_1_000_000", "Because I'm in Love", "achievements/totaldistance.png", "Drive %s", "1000000m", 0, true, 1000000, false},
      {4, "STAGES_UNLOCKED_2", "First Trip", "achievements/levels.png", "Unlock a stage", nullptr, 0, false, 0, false},
      {5, "STAGES_UNLOCKED_5", "To the Moon and Back", "achievements/levelsbronze.png", "Unlock 5 stages", nullptr, 0, false, 0, false},
      {6, "STAGES_UNLOCKED_10", "Beyond the Galaxy", "achievements/levelssilver.png", "Unlock 10 stages", nullptr, 0, false, 0, false},
      {7, "STAGES_UNLOCKED_ALL", "Globetrotter", "achievements/levelsgold.png", "Unlock all stages", nullptr, 0, false, 0, false},
      {8, "VEHICLES_UNLOCKED_2", "New Direction", "achievements/vehicles.png", "Unlock a vehicle", nullptr, 0, false, 0, false},
      {9, "VEHICLES_UNLOCKED_5", "Serious Junkie", "achievements/vehiclesbronze.png", "Unlock 5 vehicles", nullptr, 0, false, 0, false},
      {10, "VEHICLES_UNLOCKED_10", "Almost Famous", "achievements/vehiclessilver.png", "Unlock 10 vehicles", nullptr, 0, false, 0, false},
      {11, "VEHICLES_UNLOCKED_ALL", "All Your Car Are Belong to Us", "achievements/vehiclesgold.png", "Unlock all vehicles", nullptr, 0, false, 0, false},
      {12, "VEHICLES_UPGRADED_1", "Collector's Edition", "achievements/upgrades.png", "Fully upgrade a vehicle", nullptr, 0, false, 0, false},
      {13, "VEHICLES_UPGRADED_5", "Golden Sample", "achievements/upgradesbronze.png", "Fully upgrade 5 vehicles", nullptr, 0, false, 0, false},
      {14, "VEHICLES_UPGRADED_10", "Grease Monkey", "achievements/upgradessilver.png", "Fully upgrade 10 vehicles", nullptr, 0, false, 0, false},
      {15, "VEHICLES_UPGRADED_ALL", "Totally Worth It", "achievements/upgradesgold.png", "Fully upgrade all vehicles", nullptr, 0, false, 0, false},
      {16, "TOTAL_FLIPS_10", "Bottoms Up", "achievements/flips.png", "Make %d flips", nullptr, 10, true, 10, false},
      {17, "TOTAL_FLIPS_100", "On a Roll", "achievements/flips.png", "Make %d flips", nullptr, 100, true, 100, false},
      {18, "TOTAL_FLIPS_1_000", "Flip-Lord", "achievements/flips.png", "Make %d flips", nullptr, 1000, true, 1000, false},
      {19, "TOTAL_BACKFLIPS_10", "Casual Backflipper", "achievements/backflips.png", "Make %d backflips", nullptr, 10, true, 10, false},
      {20, "TOTAL_BACKFLIPS_100", "All Backwards", "achievements/backflips.png", "Make %d backflips", nullptr, 100, true, 100, false},
      {21, "TOTAL_BACKFLIPS_1_000", "Obsessed Backflipper", "achievements/backflips.png", "Make %d backflips", nullptr, 1000, true, 1000, false},
      {22, "TOTAL_NECKFLIPS_5", "Let's Try That Again", "achievements/neckflips.png", "Make %d neckflips", nullptr, 5, true, 5, false},
      {23, "TOTAL_NECKFLIPS_10", "Just a Flesh Wound", "achievements/neckflips.png", "Make %d neckflips", nullptr, 10, true, 10, false},
      {24, "TOTAL_NECKFLIPS_50", "Could Happen to Anyone", "achievements/neckflips.png", "Make %d neckflips", nullptr, 50, true, 50, false},
      {25, "SINGLE_RUN_100_000", "Greedy", "achievements/100000.png", "Earn 100000 coins in one run", nullptr, 0, false, 0, false},
      {26, "SINGLE_RUN_1_000_000", "Numismatist", "achievements/1000000.png", "Earn 1000000 coins in one run", nullptr, 0, false, 0, false},
      {27, "SHARE_RESULT", "Photobomb", "achievements/share.png", "Share your result", nullptr, 0, false, 0, false},
      {63, "TOTAL_PUMPKINS", "Smashing Pumpkins", "achievements/pumpkins.png", "Smash 1000 pumpkins", nullptr, 0, true, 1000, false},
      {64, "TOTAL_PRESENTS", "Santa's Lost Cousin", "achievements/present.png", "Deliver 500 presents", nullptr, 0, true, 500, false},
      {66, "TOTAL_PACKAGES", "Naughty driver", "achievements/naughtydriver.png", "Destroy 10000 packages in the Factory", nullptr, 0, true, 10000, false},
      {65, "TROLL_MASTER", "Troll Master", "achievements/trollmaster.png", "Survive in the Ragnarok", nullptr, 0, false, 0, false},
      {73, "JUNGLE_KING", "Jungle King", "achievements/jungleking.png", "Survive the Jungle", nullptr, 0, false, 0, false},
      {74, "TREASURE_HUNTER", "Treasure Hunter", "achievements/treasurehunter.png", "Collect all treasures from the Jungle", nullptr, 0, false, 0, false},
      {75, "HIP_HOPPER", "Hip Hopper", "achievements/hiphopper.png", "Hop 3m with Lowrider", nullptr, 0, false, 0, false},
      {76, "GRASSHOPPER", "Grasshopper", "achievements/grasshopper.png", "Jump 8m with Lowrider", nullptr, 0, false, 0, false},
      {78, "NEON_KING", "Neon King", "achievements/neonking.png", "Ride the Neon Dragon", nullptr, 0, false, 0, false},
      {79, "LIFTOFF", "Liftoff", "achievements/liftoff.png", "Fly for 1.5 seconds with The Rocket", nullptr, 0, false, 0, false},
  };
  return records;
}

// Stored after the mastery records. As no number occurs twice, this order does not change the
// result; with a repeated number, the row stored last would win.
const std::vector<FixedAchievement>& fixedAchievementsAfterMastery() {
  // Rows 56 to 62 are the secret ones. Rows 69 and 71 count to 10 in single steps, with that
  // amount written into their descriptions, so a new target needs new wording as well.
  static const std::vector<FixedAchievement> records = {
      {56, "PICKUP_FUEL_WITH_EMPTY_TANK", "Lucky Fuel", "achievements/tankonempty.png", "Pick up fuel canister with empty fuel tank", nullptr, 0, false, 0, true},
      {57, "NECKFLIP_WITHIN_5S", "Live Fast Flip Young", "achievements/neckflipin5.png", "Neckflip within 5 seconds from stage start", nullptr, 0, false, 0, true},
      {58, "FLIPS_IN_ONE_RUN_10", "Casual Driving", "achievements/10flipsin1.png", "Make 10 flips in one run", nullptr, 0, false, 0, true},
      {59, "BACKFLIPS_IN_ONE_RUN_10", "Denying Gravity", "achievements/10backflipsin1.png", "Make 10 backflips in one run", nullptr, 0, false, 0, true},
      {60, "WATCH_CREDITS", "Korvane", "achievements/credits.png", "Watch credits to the end", nullptr, 0, false, 0, true},
      {61, "DETACH_ALL_CARRIAGES", "Drop the Extra Weight", "achievements/losecarriages.png", "Detach all train carriages", nullptr, 0, false, 0, true},
      {62, "NUCLEAR_SECRET", "Nuclear Secret", "achievements/secretfound.png", "Find a secret in Nuclear Plant", nullptr, 0, false, 0, true},
      {67, "SEASONS_YEARS_COMPLETED", "Old-timer", "achievements/old-timer.png", "Drive 10 years in Seasons", nullptr, 0, false, 0, false},
      {69, "SKIJUMP_JUMPS_COMPLETED", "Olympic medalist", "achievements/10flipsin1.png", "Jump 140 meters with 10 cars in Arena", nullptr, 0, true, 10, false},
      {71, "CHALLENGE_DISTANCE_COMPLETED", "Challenger", "achievements/10flipsin1.png", "Complete 10 challenges", nullptr, 0, true, 10, false},
  };
  return records;
}

// Callers must test the result before using it as a key: the builder skips such a vehicle, and the
// distance reports leave out its mastery record.
int masteryAchievementId(const std::string& vehicleId) {
  for (const MasteryEntry& entry : kMastery)
    if (vehicleId == entry.vehicleId) return entry.number;
  // Not 0, which is the number of a real record, the first distance one.
  return -1;
}

// The builder assigns the result straight to a std::string, which must not be given null, so it
// passes only numbers that masteryAchievementId has returned.
const char* masteryAchievementTitle(int id) {
  for (const MasteryEntry& entry : kMastery)
    if (entry.number == id) return Localization::translate(entry.title);
  // Reached for fixed records as well: 5 is in the table but has no mastery title.
  return nullptr;
}

// Uses the language current at the time of the call, so a description built from it keeps the old
// casing until the table is rebuilt. "RALLY CAR" becomes "Rally Car".
std::string masteryVehicleName(const std::string& displayName) {
  return titleCaseWords(displayName, currentLanguage.id == kTurkishId);
}
