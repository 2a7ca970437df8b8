// The records saved beside the game-wide keys: every table the game holds
// registers its kind, and the kinds run in their fixed order whatever order
// they registered in (the order of the keys written is the save format's).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/SavedRecords.h"
#include "gameplay/Achievement.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

using SavedRecords::Handlers;
using SavedRecords::Kind;

// Naming the three tables links the files that define them, and with them
// their registrations, as in the game.
[[maybe_unused]] const void* const kTables[] = {&carCatalog, &achievementTable, &stageInfoList};

std::string memberOf(const Handlers* handlers) { return handlers->fileMember ? handlers->fileMember : "-"; }

TEST(SavedRecords, EveryTableOfTheGameIsRegisteredInTheSaveOrder) {
  const std::vector<const Handlers*> kinds = SavedRecords::inOrder();
  ASSERT_EQ(kinds.size(), 3u);
  struct Expected {
    const char* member;
    bool withGameState;
  };
  const Expected expected[] = {{"cars", true}, {"-", true}, {"stages", false}};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(memberOf(kinds[i]), expected[i].member) << i;
    EXPECT_EQ(kinds[i]->savedWithGameState, expected[i].withGameState) << i;
    EXPECT_TRUE(kinds[i]->write) << i;
    EXPECT_EQ(static_cast<bool>(kinds[i]->exportMember), kinds[i]->fileMember != nullptr) << i;
    EXPECT_EQ(static_cast<bool>(kinds[i]->mergeMember), kinds[i]->fileMember != nullptr) << i;
  }
}

TEST(SavedRecords, KindsRunInKindOrderAndARegistrationReplacesTheEarlierOne) {
  ASSERT_EQ(SavedRecords::inOrder().size(), 3u);
  const std::map<Kind, Handlers> real = {{Kind::vehicles, *SavedRecords::inOrder()[0]},
                                         {Kind::achievements, *SavedRecords::inOrder()[1]},
                                         {Kind::stages, *SavedRecords::inOrder()[2]}};
  std::vector<std::string> written;
  auto recording = [&written](const char* name) {
    Handlers handlers;
    handlers.write = [&written, name] { written.push_back(name); };
    return handlers;
  };
  // Registered last to first.
  SavedRecords::add(Kind::stages, recording("stages"));
  SavedRecords::add(Kind::achievements, recording("achievements"));
  SavedRecords::add(Kind::vehicles, recording("vehicles"));
  SavedRecords::add(Kind::vehicles, recording("vehicles again"));
  for (const Handlers* handlers : SavedRecords::inOrder()) handlers->write();
  for (const auto& [kind, handlers] : real) SavedRecords::add(kind, handlers);

  EXPECT_EQ(written, (std::vector<std::string>{"vehicles again", "achievements", "stages"}));
  EXPECT_EQ(memberOf(SavedRecords::inOrder()[0]), "cars") << "the real handlers are back";
}

}  // namespace
