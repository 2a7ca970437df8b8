/*
 * Holds the car on the garage workbench and keeps its saved definition, its part nodes and the
 * chassis's slots in step. init loads a car file or starts a new car on the chosen chassis; parts
 * are then mounted, dropped, replaced or unmounted. A mounted part is recorded in the definition,
 * in mountedParts and in its slot, so changes should go through assignSlot, mountPart and
 * unmountPart. Points cross three frames: the part's parent, the chassis node, and the physics
 * numbers kept in the definition. Edits reach the file only through save.
 */
#include "garage/GarageCar.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/SaveStore.h"
#include "garage/GarageChassis.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/NodeCenterPoint.h"
#include "garage/PartSlot.h"
#include "platform/DebugOutput.h"

using namespace cocos2d;

namespace {

constexpr int kCarMenuZOrder = 1005;
constexpr int kMoveArrowZOrder = 10;
constexpr float kMoveArrowScale = 0.25f;
constexpr float kMoveArrowGap = 20.0f;
// An arrow fades once its edge of the slot is this close (squared points).
constexpr float kArrowFadeDistance = 0.1f;
constexpr GLubyte kFadedArrowOpacity = 50;
constexpr GLubyte kFocusedBoxOpacity = 128;
constexpr GLubyte kFocusedPartGrey = 128;

using SlotEdge = std::pair<CCPoint, CCPoint>;

// Bottom, right, left, top: the order in which equal distances are won.
std::array<SlotEdge, 4> edgesOfBox(const CCRect& box) {
  // getSlotEdgeDistances hands its results out by these indexes and showMoveArrows reads them so,
  // which means a new order here must be followed there.
  const float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
  return {SlotEdge{CCPoint(x0, y0), CCPoint(x1, y0)}, SlotEdge{CCPoint(x1, y0), CCPoint(x1, y1)},
          SlotEdge{CCPoint(x0, y0), CCPoint(x0, y1)}, SlotEdge{CCPoint(x0, y1), CCPoint(x1, y1)}};
}

// Projects the point onto the edge and stops at its ends. For an edge from (0, 0) to (10, 0), the
// point (4, 3) gives t = 0.4 and (4, 0), while (14, 3) is held at t = 1 and gives (10, 0).
CCPoint nearestPointOnEdge(const SlotEdge& edge, const CCPoint& point) {
  const CCPoint along = edge.second - edge.first;
  const float length = along.x * along.x + along.y * along.y;
  // An edge without length would divide by zero below.
  if (length <= 0) return edge.first;
  const CCPoint offset = point - edge.first;
  const float t = std::clamp((offset.x * along.x + offset.y * along.y) / length, 0.0f, 1.0f);
  return CCPoint(edge.first.x + along.x * t, edge.first.y + along.y * t);
}

float squaredDistance(const CCPoint& a, const CCPoint& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

CCRect unionOf(const CCRect& a, const CCRect& b) {
  const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
  const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
  return CCRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

GarageCar::GarageCar(std::string name) : name(std::move(name)), def(std::make_unique<GarageCarDef>()) {}

GarageCar::~GarageCar() = default;

GarageCar* GarageCar::create(const std::string& name, GaragePart::Delegate* delegate, bool createIfMissing) {
  auto* car = new GarageCar(name);
  // A failed car is not yet in the autorelease pool, so it is deleted directly.
  if (!car->init(delegate, createIfMissing)) {
    delete car;
    return nullptr;
  }
  car->autorelease();
  return car;
}

// Succeeds with the stored car or, if createIfMissing is set, with a new one on the chassis chosen
// in the save store. A stored car whose chassis picture cannot be loaded fails at once, without
// starting a new car over it.
bool GarageCar::init(GaragePart::Delegate* delegate, bool createIfMissing) {
  if (!CCNode::init()) return false;
  menu = CCMenu::create();
  menu->setPosition(CCPointZero);
  addChild(menu, kCarMenuZOrder);
  def = std::make_unique<GarageCarDef>();
  setContentSize(CCSize(kEmptyCarWidth, kEmptyCarHeight));

  bool rejected = false;
  if (load()) {
    LibChassis* record = GaragePartLibrary::getInstance()->findChassis(def->chassisDef.getId());
    if (record) {
      if (!placeChassis(record->libid, delegate)) return false;
      // Walks a copy of the list, because mounting goes through assignSlot, which can add to
      // partDefs.
      for (GaragePartDef* partDef : std::vector<GaragePartDef*>(def->partDefs)) {
        GaragePart* part = addPartFromDef(partDef, delegate, record->imageScale);
        if (!part) continue;
        const int kind = partDef->getType() == PART_TIRE ? SLOT_TIRE : SLOT_ENGINE;
        // A part whose slot the chassis lacks stays where the file puts it, unmounted.
        if (PartSlot* slot = chassis->findSlot(kind, partDef->getSlot()))
          mountPart(part, slot, toChassisFrame(part, part->getPosition()));
      }
      return true;
    }
    platform::logWarning("garage: " + name + " names chassis " + std::to_string(def->chassisDef.getId()) +
                         ", which the part library does not have");
    // The definition and the stored text are dropped together, so the new car does not inherit
    // parts, and its first save passes no earlier text.
    rejected = true;
    def = std::make_unique<GarageCarDef>();
    storedText.reset();
  }

  const int chosen = SaveStore::getInt(kChassisChoiceKey, 0);
  // A choice of 0 stands for no chassis chosen.
  if (!createIfMissing || chosen == 0) return false;
  if (!GaragePartLibrary::getInstance()->findChassis(chosen)) {
    platform::logWarning("garage: the chosen chassis " + std::to_string(chosen) + " is not in the part library");
    return false;
  }
  // The car that cannot be shown is kept for the player, not written over.
  if (rejected && !moveDamagedFileAside(name)) return false;
  return setChassis(delegate, chosen);
}

// Takes the chassis id from the caller but ties the node to def->chassisDef, so def must already
// be the one to show. The car takes the chassis's size and centres it; other parts are placed
// relative to it.
bool GarageCar::placeChassis(int chassisId, GaragePart::Delegate* delegate) {
  GarageChassis* made = GarageChassis::create(GaragePartLibrary::getInstance()->findChassis(chassisId), delegate);
  if (!made) {
    platform::logWarning("garage: the picture of chassis " + std::to_string(chassisId) + " cannot be loaded");
    return false;
  }
  chassis = made;
  // The chassis node points into def from here on, so def may be replaced only after this node is
  // gone. setChassis keeps to that order.
  chassis->setDef(&def->chassisDef, false);
  setContentSize(chassis->getContentSize());
  chassis->setPosition(CCPoint(getContentSize().width / 2, getContentSize().height / 2));
  addChild(chassis, kChassisZOrder);
  return true;
}

// Starts the car over: it clears the old nodes, makes a fresh definition, mounts the default parts
// and saves. An unknown id is refused before anything is touched, so the present car survives it.
bool GarageCar::setChassis(GaragePart::Delegate* delegate, int chassisId) {
  if (!GaragePartLibrary::getInstance()->findChassis(chassisId)) {
    platform::logWarning("garage: no chassis " + std::to_string(chassisId) + " in the part library");
    return false;
  }
  // A second chassis starts the car over.
  for (GaragePart* part : std::vector<GaragePart*>(mountedParts)) {
    // unmountPart erases from mountedParts, hence the copy in the loop. It must come before the
    // removal, which may free the part.
    unmountPart(part);
    part->removeFromParentAndCleanup(true);
  }
  if (chassis) chassis->removeFromParentAndCleanup(true);
  chassis = nullptr;
  selected = nullptr;
  def = std::make_unique<GarageCarDef>();
  def->chassisDef.setId(chassisId);
  if (!placeChassis(chassisId, delegate)) return false;
  chassis->applyLevels();
  // A slot the chassis lacks makes addPartAtSlot return null, so such a chassis simply starts with
  // fewer parts.
  addPartAtSlot(SLOT_TIRE, 0, kDefaultTireId, delegate);
  addPartAtSlot(SLOT_TIRE, 1, kDefaultTireId, delegate);
  addPartAtSlot(SLOT_ENGINE, 0, kDefaultEngineId, delegate);
  save();
  isNew = true;
  playGarageEffect(kWrenchSound);
  return true;
}

// Parses into a separate definition, so an unreadable or broken file leaves def and storedText as
// they were.
bool GarageCar::load() {
  std::string text;
  auto loaded = std::make_unique<GarageCarDef>();
  if (!readCarFile(name, text) || !loaded->fromJson(text)) return false;
  def = std::move(loaded);
  storedText = text;
  return true;
}

// storedText is the file's text as last read or written, and is null for a car not stored yet. It
// moves on only after a successful write, so after a failure the next save still passes the text
// of the last good one.
bool GarageCar::save() {
  if (!def) return false;
  const std::string text = def->toJson();
  if (!writeCarFile(name, text, storedText ? &*storedText : nullptr)) return false;
  storedText = text;
  return true;
}

// Goes through world space, so it works whichever node the part hangs under; a part without a
// parent is taken to be in the car's own space. The caller must make sure there is a chassis.
CCPoint GarageCar::toChassisFrame(const GaragePart* part, const CCPoint& point) const {
  CCNode* frame = part && const_cast<GaragePart*>(part)->getParent() ? const_cast<GaragePart*>(part)->getParent()
                                                                     : const_cast<GarageCar*>(this);
  return chassis->convertToNodeSpace(frame->convertToWorldSpace(point));
}

// The inverse of toChassisFrame, with the same fallback for a part without a parent.
CCPoint GarageCar::fromChassisFrame(const GaragePart* part, const CCPoint& point) const {
  CCNode* frame = part && const_cast<GaragePart*>(part)->getParent() ? const_cast<GaragePart*>(part)->getParent()
                                                                     : const_cast<GarageCar*>(this);
  return frame->convertToNodeSpace(chassis->convertToWorldSpace(point));
}

// Makes the node for a definition the car already holds and adds it as a child, but does not mount
// it; init does that once it has found the slot. Null means there is no chassis or the part cannot
// be shown.
GaragePart* GarageCar::addPartFromDef(GaragePartDef* partDef, GaragePart::Delegate* delegate, float scale) {
  if (!partDef || !chassis) return nullptr;
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  GaragePart* part = nullptr;
  const char* kindName = "part";
  if (dynamic_cast<GarageTireDef*>(partDef)) {
    kindName = "tyre";
    part = GarageTire::create(library->findTire(partDef->getId()), delegate);
  } else if (dynamic_cast<GarageEngineDef*>(partDef)) {
    kindName = "engine";
    part = GarageEngine::create(library->findEngine(partDef->getId()), delegate);
  }
  if (!part) {
    // Kept in the car file; only the workbench goes without it.
    platform::logWarning("garage: " + name + " has " + kindName + " " + std::to_string(partDef->getId()) +
                         ", which cannot be shown");
    return nullptr;
  }
  part->setDef(partDef, false);
  part->refresh(false);
  const CCPoint onChassis = toNodeCenterPoint(partDef->getPosition(), chassis, scale);
  // The stored physics point becomes a chassis point, then a world point, then a point in the car,
  // because the part is the car's child and not the chassis's.
  part->setPosition(convertToNodeSpace(chassis->convertToWorldSpace(onChassis)));
  part->rememberPosition();
  addChild(part, part->getHomeZOrder());
  return part;
}

// Puts a new part in the middle of a slot: a slot from x = 10 to 30 gives x = 20. The part gets a
// definition of its own, which mounting hands over to the car.
GaragePart* GarageCar::addPartAtSlot(int kind, int index, int libid, GaragePart::Delegate* delegate) {
  if (!chassis) return nullptr;
  PartSlot* slot = chassis->findSlot(kind, index);
  if (!slot) return nullptr;
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  GaragePart* part = nullptr;
  if (kind == SLOT_TIRE) part = GarageTire::create(library->findTire(libid), delegate);
  if (kind == SLOT_ENGINE) part = GarageEngine::create(library->findEngine(libid), delegate);
  if (!part) {
    platform::logWarning("garage: part " + std::to_string(libid) + " cannot be mounted on a new car");
    return nullptr;
  }
  const CCRect box = slot->getRect();
  const CCPoint centre(box.getMidX(), box.getMidY());
  part->setPosition(convertToNodeSpace(chassis->convertToWorldSpace(centre)));
  part->isFromBar = false;
  part->buildDef();
  addChild(part, part->getHomeZOrder());
  if (def) {
    // The slot is asked for again by point, so the part is mounted in the slot that findSlotAt
    // names for that centre.
    if (PartSlot* found = chassis->findSlotAt(centre, part)) mountPart(part, found, centre);
  }
  return part;
}

// Ties a part, its definition and a slot together; the point is in physics numbers, not in node
// points. The list of mounted parts is left to the caller.
void GarageCar::assignSlot(GaragePart* part, PartSlot* slot, const CCPoint& physicsPoint) {
  if (!part || !slot || !def) return;
  // A part that owns its definition gives it to the car here, so from now on it is saved with the
  // car.
  if (part->ownsDef()) def->addPart(part->releaseOwnedDef());
  if (GaragePartDef* partDef = part->getDef()) {
    partDef->setPosition(physicsPoint.x, physicsPoint.y);
    partDef->setSlot(slot->index);
  }
  // The old slot is cleared only if it still names this part; otherwise the claim of a part that
  // has since moved in would be wiped.
  if (part->getSlot() && part->getSlot() != slot && part->getSlot()->mountedPart == part)
    part->getSlot()->mountedPart = nullptr;
  slot->mountedPart = part;
  part->setSlot(slot);
}

// Takes a point in the chassis's frame and may be called again for a mounted part: the list holds
// it once, and its position is just written anew.
void GarageCar::mountPart(GaragePart* part, PartSlot* slot, const CCPoint& chassisPoint) {
  if (!part || !slot || !chassis) return;
  assignSlot(part, slot, fromNodeCenterPoint(chassisPoint, chassis, chassis->getImageScale()));
  if (std::find(mountedParts.begin(), mountedParts.end(), part) == mountedParts.end()) mountedParts.push_back(part);
  // reorderChild is only valid for a child of this node, and a part may hang elsewhere.
  if (part->getParent() == this) reorderChild(part, part->getHomeZOrder());
}

// Undoes a mount: the slot is freed and the part takes back its definition once the car has given
// it up. The node stays where it is, so callers remove it themselves. Loops over mountedParts that
// call this need a copy.
void GarageCar::unmountPart(GaragePart* part) {
  if (!part || !def) return;
  if (PartSlot* slot = part->getSlot(); slot && slot->mountedPart == part) slot->mountedPart = nullptr;
  part->setSlot(nullptr);
  if (def->removePart(part->getDef())) part->adoptDef(part->getDef());
  mountedParts.erase(std::remove(mountedParts.begin(), mountedParts.end(), part), mountedParts.end());
}

// Places the part only if it lies in the slot of the selected part; another slot counts as not
// placed. When the first check fails, result is left unwritten, so the caller should set it
// beforehand.
bool GarageCar::dropPart(GaragePart* part, int& result) {
  if (!part || !def || !chassis || !selected || !selected->libPart || selected->libPart->getType() == PART_CHASSIS)
    return false;
  const CCPoint point = toChassisFrame(part, part->getPosition());
  PartSlot* slot = chassis->findSlotAt(point, part);
  if (!slot || slot != selected->getSlot()) {
    result = DROP_NOT_PLACED;
    return false;
  }
  // Only a part from the bar pushes out the one in the slot; a part already on the car is just
  // moved.
  if (part->isFromBar && slot->mountedPart && slot->mountedPart != part) {
    GaragePart* old = slot->mountedPart;
    unmountPart(old);
    // The selection follows the slot, never a part that is gone.
    if (selected == old) selected = part;
    old->removeFromParentAndCleanup(true);
  }
  playGarageEffect(kWrenchSound);
  result = DROP_PLACED;
  // A part that is merely moved keeps its definition and so its tune.
  if (!part->getDef()) part->buildDef();
  // Unlike mountPart, this leaves the part's parent and z order alone.
  assignSlot(part, slot, fromNodeCenterPoint(point, chassis, chassis->getImageScale()));
  if (std::find(mountedParts.begin(), mountedParts.end(), part) == mountedParts.end()) mountedParts.push_back(part);
  return true;
}

// Swaps the part in a slot for a new one at the same spot. It refuses, with nothing changed, if
// the slot is missing or empty or already holds newPart. The new node is not added to the car
// here.
bool GarageCar::replacePart(GaragePart* newPart, int index) {
  if (!newPart || !newPart->libPart || !def || !chassis) return false;
  // Anything that is not an engine is treated as a tyre.
  const int kind = newPart->libPart->getType() == PART_ENGINE ? SLOT_ENGINE : SLOT_TIRE;
  PartSlot* slot = chassis->findSlot(kind, index);
  GaragePart* old = slot ? slot->mountedPart : nullptr;
  if (!old || old == newPart) return false;
  const CCPoint point = toChassisFrame(old, old->getPosition());
  PartSlot* target = chassis->findSlotAt(point, old);
  if (!target) return false;
  // Both points are read before the old part is removed, since the removal may free it.
  const CCPoint at = old->getPosition();
  unmountPart(old);
  if (selected == old) selected = newPart;
  old->removeFromParentAndCleanup(true);
  newPart->setPosition(at);
  playGarageEffect(kWrenchSound);
  newPart->buildDef();
  // The definition gets the old part's exact place, not the slot's centre, so a part the player
  // has shifted keeps its offset.
  assignSlot(newPart, target, fromNodeCenterPoint(point, chassis, chassis->getImageScale()));
  if (std::find(mountedParts.begin(), mountedParts.end(), newPart) == mountedParts.end())
    mountedParts.push_back(newPart);
  return true;
}

// Takes and returns a point in the frame of the part's parent. A point inside the slot, or a part
// without one, comes back unchanged. For a slot from (0, 0) to (100, 50), the point (120, 30) has
// squared distances 1300, 400, 14400 and 800 to the bottom, right, left and top edges, so it moves
// to (100, 30).
CCPoint GarageCar::clampToSlot(GaragePart* part, const CCPoint& point) {
  if (!part || !part->getSlot() || !chassis) return point;
  const CCPoint inChassis = toChassisFrame(part, point);
  if (part->getSlot()->holds(inChassis)) return point;
  CCPoint best;
  float bestDistance = 0;
  bool first = true;
  for (const SlotEdge& edge : edgesOfBox(part->getSlot()->getRect())) {
    const CCPoint nearest = nearestPointOnEdge(edge, inChassis);
    const float distance = squaredDistance(nearest, inChassis);
    // The strict comparison lets the earlier edge win a tie.
    if (first || distance < bestDistance) {
      best = nearest;
      bestDistance = distance;
      first = false;
    }
  }
  return fromChassisFrame(part, best);
}

// The results are squared and measured in the chassis's frame, so the fade limit of 0.1 means
// about 0.32 points. Without a slot they are 0, which makes the arrows look faded.
void GarageCar::getSlotEdgeDistances(GaragePart* part, const CCPoint& point, float distances[4]) {
  std::fill(distances, distances + 4, 0.0f);
  if (!part || !part->getSlot() || !chassis) return;
  const CCPoint inChassis = toChassisFrame(part, point);
  const auto edges = edgesOfBox(part->getSlot()->getRect());
  for (std::size_t i = 0; i < edges.size(); ++i)
    distances[i] = squaredDistance(nearestPointOnEdge(edges[i], inChassis), inChassis);
}

void GarageCar::createMoveArrows() {
  const auto make = [this](const char* image, float rotation) -> CCSprite* {
    QZSprite* arrow = QZSprite::create(image);
    if (!arrow) return nullptr;
    arrow->setScale(kMoveArrowScale);
    arrow->setRotation(rotation);
    addChild(arrow, kMoveArrowZOrder);
    return arrow;
  };
  arrowRight = make("garage/garage-arrow-right", 0);
  arrowLeft = make("garage/garage-arrow_left", 0);
  // Positive rotation turns clockwise in cocos2d, so the left arrow turned by 90 points up and the
  // right one points down.
  arrowUp = make("garage/garage-arrow_left", 90);
  arrowDown = make("garage/garage-arrow-right", 90);
}

// Places the arrows around the selected part and shows or hides them. With nothing selected it
// returns at once, so hide them before clearing the selection. A part drawn 80 wide at x = 200 has
// its right arrow at 200 + 40 + 20 = 260.
void GarageCar::showMoveArrows(bool visible) {
  if (!selected) return;
  if (!arrowRight && !arrowLeft && !arrowUp && !arrowDown) createMoveArrows();
  const CCPoint at = selected->getPosition();
  const float w = selected->getContentSize().width * selected->getScaleX();
  const float h = selected->getContentSize().height * selected->getScaleY();
  float distances[4];
  getSlotEdgeDistances(selected, at, distances);
  const struct {
    CCSprite* arrow;
    CCPoint position;
    float distance;
  } arrows[] = {{arrowDown, CCPoint(at.x, at.y - h / 2 - kMoveArrowGap), distances[0]},
                {arrowRight, CCPoint(at.x + w / 2 + kMoveArrowGap, at.y), distances[1]},
                {arrowLeft, CCPoint(at.x - w / 2 - kMoveArrowGap, at.y), distances[2]},
                {arrowUp, CCPoint(at.x, at.y + h / 2 + kMoveArrowGap), distances[3]}};
  for (const auto& a : arrows) {
    if (!a.arrow) continue;
    a.arrow->setPosition(a.position);
    a.arrow->setVisible(visible);
    a.arrow->setOpacity(a.distance > kArrowFadeDistance ? 255 : kFadedArrowOpacity);
  }
}

// Dims everything but the given part and lifts that part to the front. Null matches nothing, so
// then all parts and the chassis are dimmed and the selection is empty.
void GarageCar::selectPart(GaragePart* part) {
  if (!chassis) return;
  std::vector<GaragePart*> all(mountedParts);
  all.push_back(chassis);
  for (GaragePart* each : all) {
    const bool dim = each != part;
    each->setDimmed(dim);
    if (each->getParent() == this) reorderChild(each, dim ? each->getHomeZOrder() : kSelectedPartZOrder);
  }
  // Clearing has to come first, or it would take away the new highlight as well.
  chassis->clearSlotHighlights();
  if (part && part->getSlot()) part->getSlot()->setHighlighted(true);
  selected = part;
}

// A part in a slot shows focus through the slot's box and outline; one without a slot, such as the
// chassis, is tinted instead.
void GarageCar::setFocusHighlight(bool on) {
  if (!selected) return;
  if (PartSlot* slot = selected->getSlot()) {
    if (slot->boxSprite) slot->boxSprite->setOpacity(on ? kFocusedBoxOpacity : 255);
    slot->lightOutline = on;
  } else {
    selected->setColor(on ? ccc3(kFocusedPartGrey, kFocusedPartGrey, kFocusedPartGrey) : ccWHITE);
  }
}

GaragePart* GarageCar::partAtTouch(CCTouch* touch) {
  if (!touch) return nullptr;
  return partAtPoint(convertTouchToNodeSpace(touch));
}

// Where parts overlap, one that is not dimmed wins, so a touch stays with the selected part. Next
// comes the first dimmed part in mounting order, and the chassis last, because it lies under most
// of them.
GaragePart* GarageCar::partAtPoint(const CCPoint& carPoint) {
  GaragePart* firstDimmed = nullptr;
  for (GaragePart* part : mountedParts) {
    if (!part->boundingBox().containsPoint(carPoint)) continue;
    if (!part->isDimmed()) return part;
    if (!firstDimmed) firstDimmed = part;
  }
  if (firstDimmed) return firstDimmed;
  if (chassis && chassis->boundingBox().containsPoint(carPoint)) return chassis;
  return nullptr;
}

GarageEngine* GarageCar::getEngine() const {
  for (GaragePart* part : mountedParts)
    if (part->libPart && part->libPart->getType() == PART_ENGINE) return static_cast<GarageEngine*>(part);
  return nullptr;
}

// Goes by the slot number in the definition, not by the slot object. With two matches the one
// mounted first is returned.
GarageTire* GarageCar::getTireAtSlot(int index) const {
  for (GaragePart* part : mountedParts)
    if (part->libPart && part->libPart->getType() == PART_TIRE && part->getDef() && part->getDef()->getSlot() == index)
      return static_cast<GarageTire*>(part);
  return nullptr;
}

// The size is in the car's own space, so the car's scale is not in it; menu and arrows are not
// counted either.
CCSize GarageCar::getBoundingSize() {
  if (!chassis) return CCSize(0, 0);
  CCRect all = chassis->boundingBox();
  for (GaragePart* part : mountedParts) all = unionOf(all, part->boundingBox());
  return all.size;
}

// Builds a separate node with copies of the chassis and the mounted parts, moved so that the
// leftmost and lowest edges fall on 0. Without a chassis it returns an empty node, not null.
CCNode* GarageCar::createSnapshot() {
  CCNode* snapshot = CCNode::create();
  snapshot->setAnchorPoint(CCPoint(0.5f, 0.5f));
  if (!chassis) return snapshot;
  CCRect all = chassis->boundingBox();
  GaragePart* leftmost = chassis;
  GaragePart* lowest = chassis;
  for (GaragePart* part : mountedParts) {
    const CCRect box = part->boundingBox();
    all = unionOf(all, box);
    if (box.getMinX() < leftmost->boundingBox().getMinX()) leftmost = part;
    if (box.getMinY() < lowest->boundingBox().getMinY()) lowest = part;
  }
  const CCPoint at = chassis->getPosition();
  // With the chassis at x = 200 and the leftmost part at 120 and 60 wide, x0 is 200 - 120 + 30 =
  // 110. That part's copy then stands at 120 - 200 + 110 = 30, its left edge at 0. This counts on
  // positions being the centres of the parts.
  const float x0 = at.x - leftmost->getPositionX() + leftmost->boundingBox().size.width / 2;
  const float y0 = at.y - lowest->getPositionY() + lowest->boundingBox().size.height / 2;
  snapshot->setContentSize(all.size);
  if (GarageChassis* body = chassis->copy()) {
    body->setPosition(CCPoint(x0, y0));
    snapshot->addChild(body, body->getHomeZOrder());
  }
  for (GaragePart* part : mountedParts) {
    GaragePart* copy = part->createCopy();
    // A part that cannot be copied is left out, though the snapshot's size still includes it.
    if (!copy) continue;
    copy->setScale(part->getScale() / part->resolutionFactor);
    copy->setRotation(part->getRotation());
    copy->setPosition(CCPoint(part->getPositionX() - at.x + x0, part->getPositionY() - at.y + y0));
    snapshot->addChild(copy, part->getHomeZOrder());
  }
  return snapshot;
}

// The part given serves only as a key, by type and library id, and need not be on this car. All
// mounted parts with that id are updated, so two tyres of one kind change together.
void GarageCar::refreshPartsOf(GaragePart* part) {
  if (!part || !part->libPart) return;
  const int libid = part->libPart->libid;
  if (part->libPart->getType() == PART_CHASSIS) {
    if (chassis && chassis->libPart->libid == libid) {
      chassis->applyLevels();
      chassis->refresh(false);
    }
    return;
  }
  for (GaragePart* mounted : mountedParts) {
    if (!mounted->libPart || mounted->libPart->libid != libid) continue;
    // Levels are applied before the refresh, so that the refresh works from the new ones.
    mounted->applyLevels();
    mounted->refresh(false);
  }
}
