/*
 * Owns the part records and combines their fixed data with the player's saved progress. The first
 * getInstance call parses the library into parts_, builds the text table and then loads the saved
 * states, which needs the records and their rarities to be there already. Lookups and lists return
 * raw pointers into parts_, which stays the owner. Methods that change progress update the record
 * in memory and write the same value to SaveStore under a key made from the part's id. Level
 * steps, card costs and upgrade checks depend on the rarity's top level.
 */
#include "garage/GaragePartLibrary.h"

#include <algorithm>
#include <cstdint>

#include "cocos2d.h"
#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GarageLibJsonParser.h"
#include "garage/PartTextTable.h"

// Read afresh at each topLevelOfRarity call, so a replaced entry changes steps, costs and clamps
// worked out afterwards. An entry must not be 0, since getLevelStep divides by it.
std::array<int, 4> maxLevelsByRarity{12, 10, 8, 8};

int topLevelOfRarity(int rarity) {
  return maxLevelsByRarity[rarity >= 0 && rarity < 4 ? rarity : RARITY_COMMON];
}

b2AABB outlineBounds(const PartOutline& outline) {
  b2AABB box;
  box.lowerBound.Set(0.0f, 0.0f);
  box.upperBound.Set(0.0f, 0.0f);
  // An empty outline gives a zero box at the origin, without the skin added below.
  if (outline.empty()) return box;
  // Starts from a real vertex, not from the origin, so an outline lying away from (0, 0) is not
  // stretched to include it. Vertices from (1, 1) to (3, 2) end as (0.99, 0.99) to (3.01, 2.01).
  box.lowerBound = box.upperBound = outline.front();
  for (const b2Vec2& v : outline) {
    box.lowerBound = b2Min(box.lowerBound, v);
    box.upperBound = b2Max(box.upperBound, v);
  }
  // What Box2D's ComputeAABB adds for a polygon's skin.
  const b2Vec2 skin(0.01f, 0.01f);
  box.lowerBound -= skin;
  box.upperBound += skin;
  return box;
}

// --- LibPart -----------------------------------------------------------------

PartProperty* LibPart::getProperty(int) { return nullptr; }
// The base class stores no properties, so both setters drop what they are given; a record class
// overrides what it can hold.
void LibPart::setProperty(int, const PartProperty&) {}
void LibPart::setCurveProperty(int, const PartCurveProperty&) {}

float LibPart::getValueAtLevel(const PartProperty& property) const {
  // For min 10, max 34 and 12 levels a step is 2, so level 3 gives 10 + 2 * 4 = 18. The workbench
  // stores the same level + 1 in a part's definition.
  return property.min + getLevelStep(property) * static_cast<float>(level + 1);
}

float LibPart::getLevelStep(const PartProperty& property) const {
  return (property.max - property.min) / static_cast<float>(topLevelOfRarity(rarity));
}

void LibPart::setImages(const char* spriteName, const char* effectName) {
  // Null becomes an empty string, and GaragePart::initWithRecord refuses a record with an empty
  // sprite.
  sprite = spriteName ? spriteName : "";
  effect = effectName ? effectName : "";
}

// Part 12 with suffix "UL" gives "GP_12UL". Saved progress is found by this exact text, so
// changing the format or a part's libid loses it.
std::string LibPart::makeStateKey(const char* suffix) const { return "GP_" + std::to_string(libid) + suffix; }

int LibPart::getCardsForNextLevel() const {
  // The cost is looked up by the current level, the one being left, and the level is capped at the
  // rarity's top.
  return GarageGachaEngine::getCardCost(rarity, std::min(level, topLevelOfRarity(rarity)));
}

bool LibPart::canUpgrade() const { return level < topLevelOfRarity(rarity) && cards >= getCardsForNextLevel(); }

bool LibPart::hasAllCards() const {
  const int top = topLevelOfRarity(rarity);
  // Summed in 64 bits so that adding up the costs of the remaining levels cannot overflow an int.
  std::int64_t needed = 0;
  for (int i = std::min(level, top); i < top; ++i) needed += GarageGachaEngine::getCardCost(rarity, i);
  return cards > needed;
}

std::string LibPart::getTitleText() const { return lookupPartText(title.c_str()); }
std::string LibPart::getDescriptionText() const { return lookupPartText(description.c_str()); }

std::string LibPart::getShortDescriptionText() const {
  const std::string text = getDescriptionText();
  // Keeps the text before the first full stop. Without one, find returns npos and substr returns
  // the whole text.
  return text.substr(0, text.find('.'));
}

std::string LibPart::getAdValueText() const {
  const std::string text = lookupPartText(ad.c_str());
  // The ad text holds value and label separated by a semicolon: "10%;grip" gives the value "10%"
  // here and the label "grip" in getAdLabelText. Without a semicolon the whole text is the value
  // and the label is empty.
  return text.substr(0, text.find(';'));
}

std::string LibPart::getAdLabelText() const {
  const std::string text = lookupPartText(ad.c_str());
  const std::size_t split = text.find(';');
  return split == std::string::npos ? std::string() : text.substr(split + 1);
}

std::string LibPart::getRarityText() const {
  const std::string name = GaragePartLibrary::getRarityName(rarity);
  // getRarityName returns an empty name for an unknown rarity, which is shown as common, in line
  // with topLevelOfRarity.
  return name.empty() ? GaragePartLibrary::getRarityName(RARITY_COMMON) : name;
}

// --- records -------------------------------------------------------------------

namespace {

// Bounds check shared by the record classes: an index outside the array gives null, so getters
// return null and setters ignore the write.
template <std::size_t N>
PartProperty* slotAt(std::array<PartProperty, N>& slots, int index) {
  return index >= 0 && index < static_cast<int>(N) ? &slots[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

PartProperty* LibTire::getProperty(int index) { return slotAt(properties, index); }
void LibTire::setProperty(int index, const PartProperty& property) {
  if (PartProperty* slot = slotAt(properties, index)) *slot = property;
}
void LibTire::setCurveProperty(int index, const PartCurveProperty& property) {
  // Index 3 follows the three plain properties and is the surface list, which is why
  // getProperty(3) returns null although the count is 4. Just the values list is copied.
  if (index == 3) surfaceList.values = property.values;
}

PartProperty* LibEngine::getProperty(int index) { return slotAt(properties, index); }
void LibEngine::setProperty(int index, const PartProperty& property) {
  if (PartProperty* slot = slotAt(properties, index)) *slot = property;
}

PartProperty* LibChassis::getProperty(int index) { return slotAt(properties, index); }
void LibChassis::setProperty(int index, const PartProperty& property) {
  if (PartProperty* slot = slotAt(properties, index)) *slot = property;
}

// --- library -------------------------------------------------------------------

namespace {

GaragePartLibrary* libraryInstance = nullptr;

// Picks the records of one class by dynamic_cast. The map is ordered by libid, and so is the list;
// the pointers stay owned by the map.
template <class Record>
std::vector<Record*> recordsOf(const PartMap& parts) {
  std::vector<Record*> list;
  for (const auto& [id, part] : parts)
    if (auto* record = dynamic_cast<Record*>(part.get())) list.push_back(record);
  return list;
}

void writeState(const LibPart& part, const char* suffix, int value) {
  SaveStore::setInt(part.makeStateKey(suffix).c_str(), value);
}

// Saved progress is outside input: an edited store must not hand absurd
// levels to the workbench. Clamped in memory only; the next change rewrites.
int clampedState(const LibPart& part, const char* suffix, int value, int low, int high) {
  const int clamped = std::clamp(value, low, high);
  if (clamped != value)
    cocos2d::CCLog("GaragePartLibrary: %s is %d; using %d", part.makeStateKey(suffix).c_str(), value, clamped);
  return clamped;
}

}  // namespace

GaragePartLibrary* GaragePartLibrary::getInstance() {
  if (!libraryInstance) {
    // Published before building: the reader reaches the chest engine, whose
    // first-use set-up asks for this library again.
    libraryInstance = new GaragePartLibrary();
    libraryInstance->build();
  }
  return libraryInstance;
}

void GaragePartLibrary::build() {
  // The order matters: loadPartStates walks the records parsed here and clamps levels by their
  // rarity.
  GarageLibJsonParser::getInstance()->parseLibrary(parts_);
  buildPartTextTable();
  loadPartStates();
}

void GaragePartLibrary::loadPartStates() {
  for (auto& [id, part] : parts_) {
    const int level = SaveStore::getInt(part->makeStateKey("UL").c_str(), 0);
    const int cards = SaveStore::getInt(part->makeStateKey("CN").c_str(), 0);
    const int newFlag = SaveStore::getInt(part->makeStateKey("NP").c_str(), 0);
    const int revealFlag = SaveStore::getInt(part->makeStateKey("AN").c_str(), 0);
    // A missing key reads as 0, a part never obtained. With a top level of 12, a stored level of
    // 40 becomes 12 and a negative one becomes 0.
    part->level = clampedState(*part, "UL", level, 0, topLevelOfRarity(part->rarity));
    part->cards = clampedState(*part, "CN", cards, 0, INT32_MAX);
    part->newFlag = clampedState(*part, "NP", newFlag, 0, 2);
    part->revealFlag = clampedState(*part, "AN", revealFlag, 0, 2);
  }
}

LibPart* GaragePartLibrary::findPart(int libid) const {
  const auto found = parts_.find(libid);
  return found == parts_.end() ? nullptr : found->second.get();
}
// The cast also gives null when the id exists but belongs to another kind of part, so a chassis id
// finds no tyre.
LibTire* GaragePartLibrary::findTire(int libid) const { return dynamic_cast<LibTire*>(findPart(libid)); }
LibChassis* GaragePartLibrary::findChassis(int libid) const { return dynamic_cast<LibChassis*>(findPart(libid)); }
LibEngine* GaragePartLibrary::findEngine(int libid) const { return dynamic_cast<LibEngine*>(findPart(libid)); }

std::vector<LibTire*> GaragePartLibrary::getTireList() const { return recordsOf<LibTire>(parts_); }
std::vector<LibChassis*> GaragePartLibrary::getChassisList() const { return recordsOf<LibChassis>(parts_); }
std::vector<LibEngine*> GaragePartLibrary::getEngineList() const { return recordsOf<LibEngine>(parts_); }

std::vector<LibPart*> GaragePartLibrary::getPartsOfRarity(int rarity) const {
  std::vector<LibPart*> list;
  for (const auto& [id, part] : parts_)
    if (part->rarity == rarity) list.push_back(part.get());
  return list;
}

std::vector<LibPart*> GaragePartLibrary::getDefaultParts() const {
  std::vector<LibPart*> list;
  for (const auto& [id, part] : parts_)
    if (part->isDefault) list.push_back(part.get());
  return list;
}

void GaragePartLibrary::setPartState(int libid, int cardsToAdd) {
  LibPart* part = findPart(libid);
  if (!part) return;
  // A part is new with its first card; a default part starts with one card,
  // so it is new with its first further card.
  const bool firstCards = part->isDefault ? part->cards == 1 : part->cards == 0;
  // The newFlag test keeps a part that has spent its cards down to 0 from being announced as new
  // again.
  if (part->newFlag == 0 && firstCards && part->cards + cardsToAdd > 0) {
    writeState(*part, "NP", 1);
    writeState(*part, "AN", 1);
    part->newFlag = 1;
    part->revealFlag = 1;
  }
  part->cards += cardsToAdd;
  writeState(*part, "CN", part->cards);
}

void GaragePartLibrary::upgradePart(int libid) {
  LibPart* part = findPart(libid);
  if (!part) return;
  // Must be read before the level is raised, because the cost depends on the level; afterwards it
  // would be the price of the following step.
  const int cost = part->getCardsForNextLevel();
  part->level += 1;
  part->cards -= cost;
  writeState(*part, "CN", part->cards);
  writeState(*part, "UL", part->level);
}

void GaragePartLibrary::markPartSeen(int libid) {
  LibPart* part = findPart(libid);
  if (!part) return;
  // Once this is 2, setPartState no longer marks the part as new, since it requires 0.
  part->newFlag = 2;
  writeState(*part, "NP", 2);
}

void GaragePartLibrary::reloadNewFlag(int libid) {
  // Takes the mark from the store again, replacing the value in memory; nothing is written back.
  if (LibPart* part = findPart(libid))
    part->newFlag = clampedState(*part, "NP", SaveStore::getInt(part->makeStateKey("NP").c_str(), 0), 0, 2);
}

void GaragePartLibrary::markRevealShown(int libid) {
  LibPart* part = findPart(libid);
  if (!part) return;
  // Separate from newFlag: showing the reveal does not count as having looked at the part.
  part->revealFlag = 2;
  writeState(*part, "AN", 2);
}

bool GaragePartLibrary::allPartsOwned() const {
  return std::all_of(parts_.begin(), parts_.end(), [](const auto& entry) { return entry.second->hasAllCards(); });
}

std::string GaragePartLibrary::getRarityName(int rarity) {
  switch (rarity) {
    case RARITY_COMMON: return Localization::translate("COMMON");
    case RARITY_RARE: return Localization::translate("RARE");
    case RARITY_EPIC: return Localization::translate("EPIC");
    case RARITY_LEGENDARY: return Localization::translate("LEGENDARY");
    default: return {};
  }
}

cocos2d::CCSprite* GaragePartLibrary::createCardBackground(int rarity) {
  // COMMON and unknown rarities share this name. Rarity 2 leads to
  // garage/card_bg_epic_small_glow.png and garage/card_bg_epic_small.png.
  const char* name = "basic";
  switch (rarity) {
    case RARITY_RARE: name = "rare"; break;
    case RARITY_EPIC: name = "epic"; break;
    case RARITY_LEGENDARY: name = "legendary"; break;
    default: break;
  }
  const std::string base = std::string("garage/card_bg_") + name + "_small";
  cocos2d::CCSprite* glow = cocos2d::CCSprite::create((base + "_glow.png").c_str());
  // The glow is the parent sprite, so without it there is nothing to return; a missing card face
  // still leaves the bare glow.
  if (!glow) return nullptr;
  if (cocos2d::CCSprite* card = cocos2d::CCSprite::create((base + ".png").c_str())) {
    const cocos2d::CCSize size = glow->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the glow's size
    // centres the card.
    card->setPosition(cocos2d::CCPoint(size.width * 0.5f, size.height * 0.5f));
    glow->addChild(card);
  }
  return glow;
}
