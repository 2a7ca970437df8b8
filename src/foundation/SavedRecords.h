#pragma once
// The records saved beside the game-wide keys: vehicles, achievements and
// stages. Each kind registers its handlers from the file that defines its
// table, so any program that holds records also writes them, and the save
// routines (SaveData, SaveFile) name none of them. The kinds run in the
// order of SavedRecords::Kind, whatever order they registered in: the order
// of the keys written is part of the save format.
#include <json/json.h>

#include <functional>
#include <utility>
#include <vector>

namespace SavedRecords {

enum class Kind { vehicles, achievements, stages };

struct Handlers {
  // Writes every record's keys; does not flush.
  std::function<void()> write;
  // SaveData::save writes them after the game-wide keys.
  bool savedWithGameState = false;
  // Their member of the save file's document; null when the file does not
  // carry them.
  const char* fileMember = nullptr;
  // The member's object: what the file keeps of every record.
  std::function<Json::Value()> exportMember;
  // Merges the member's object into the records (values only ever rise).
  std::function<void(const Json::Value& member)> mergeMember;
};

// A kind registered again replaces its handlers.
void add(Kind kind, Handlers handlers);

// The registered kinds, in Kind order.
std::vector<const Handlers*> inOrder();

// Registers a kind during static initialisation; one of these stands beside
// the definition of the kind's table.
struct Registration {
  Registration(Kind kind, Handlers handlers) { add(kind, std::move(handlers)); }
};

}  // namespace SavedRecords
