/*
 * Shows a chassis record as a picture and hangs a child PartSlot on it for each tire or engine
 * shape in the record. create initialises the picture before it adds the slots and sets the scale;
 * lookups then find a slot by kind and index, or by a point and a part's type. A copy is built
 * anew from the same record.
 */
#include "garage/GarageChassis.h"

#include "garage/GaragePartLibrary.h"
#include "garage/PartSlot.h"

using namespace cocos2d;

namespace {

constexpr int kBlinkGrey = 70;
constexpr float kBlinkSeconds = 0.1f;

}  // namespace

GarageChassis* GarageChassis::create(LibChassis* record, Delegate* delegate) {
  if (!record) return nullptr;
  auto* chassis = new GarageChassis(record, delegate, kChassisZOrder);
  if (!chassis->initWithRecord()) {
    delete chassis;
    return nullptr;
  }
  chassis->createSlots();
  // A texture twice as wide gets half the scale, so the drawn size follows imageScale and not the
  // picture's resolution.
  chassis->setScale(kPartPixelsPerUnit / chassis->textureWidth() * record->imageScale);
  return chassis;
}

LibChassis* GarageChassis::getChassis() const { return static_cast<LibChassis*>(libPart); }

float GarageChassis::getImageScale() const { return getChassis()->imageScale; }

void GarageChassis::createSlots() {
  for (const ChassisSlot& shape : getChassis()->slots) {
    if (shape.kind != SLOT_TIRE && shape.kind != SLOT_ENGINE) continue;
    // addChild retains the slot, while slots only points at it. A shape whose slot cannot be made
    // is skipped, so a position in slots need not match the record's.
    if (PartSlot* slot = PartSlot::create(shape, this, getImageScale())) {
      addChild(slot);
      slots.push_back(slot);
    }
  }
}

GaragePart* GarageChassis::createCopy() { return copy(); }

GarageChassis* GarageChassis::copy() {
  GarageChassis* twin = create(getChassis(), delegate);
  if (!twin) return nullptr;
  twin->isFromBar = isFromBar;
  twin->clearSlotHighlights();
  return twin;
}

void GarageChassis::refresh(bool animate) {
  if (!animate) return;
  // Stops a blink still running, so that two never compete for the tint. The new one lasts 0.4 s
  // and ends on white.
  stopAllActions();
  auto* blink = CCSequence::create(CCTintTo::create(kBlinkSeconds, kBlinkGrey, kBlinkGrey, kBlinkGrey),
                                   CCTintTo::create(kBlinkSeconds, 255, 255, 255), nullptr);
  runAction(CCRepeat::create(blink, 2));
}

PartSlot* GarageChassis::findSlot(int kind, int index) const {
  for (PartSlot* slot : slots)
    if (slot->kind == kind && slot->index == index) return slot;
  return nullptr;
}

PartSlot* GarageChassis::findSlotAt(const CCPoint& point, const GaragePart* part) const {
  if (!part || !part->libPart) return nullptr;
  int kind = -1;
  if (part->libPart->getType() == PART_TIRE) kind = SLOT_TIRE;
  if (part->libPart->getType() == PART_ENGINE) kind = SLOT_ENGINE;
  if (kind < 0) return nullptr;
  for (PartSlot* slot : slots)
    if (slot->kind == kind && slot->holds(point)) return slot;
  return nullptr;
}

void GarageChassis::clearSlotHighlights() {
  for (PartSlot* slot : slots) slot->setHighlighted(false);
}
