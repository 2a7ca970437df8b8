/*
 * Builds tyre and engine sprites from library records and keeps a tyre's scale in step with its
 * tuning. The static create functions allocate the sprite, load its picture and scale it; a
 * definition arrives later through buildDef or setDef. buildDef runs applyLevels, which writes
 * level steps into the definition, and then refresh, which turns a tyre's SIZE into a scale. def
 * points at the definition in use, and ownedDef holds it too while the part is the one that must
 * delete it.
 */
#include "garage/GaragePart.h"

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PartSlot.h"

using namespace cocos2d;

namespace {

constexpr float kSpinSeconds = 0.6f;

}  // namespace

void playGarageEffect(const char* file) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, 0.5f, 1.0f);
}

GaragePart::~GaragePart() = default;

bool GaragePart::initWithRecord() {
  if (!libPart || libPart->sprite.empty()) return false;
  if (!initWithFile(libPart->sprite.c_str())) return false;
  // Comes after the load has succeeded: on failure the reference stays with create, which deletes
  // the sprite itself.
  autorelease();
  setScale(1.0f);
  return true;
}

float GaragePart::textureWidth() {
  CCTexture2D* texture = getTexture();
  // A missing or zero-width texture counts as 1 texel, because the scale formulas divide by this
  // result.
  return texture && texture->getPixelsWide() > 0 ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
}

void GaragePart::spin() {
  stopAllActions();
  // The turn is relative, so a spin cut short would otherwise leave the sprite tilted for good.
  setRotation(0);
  runAction(CCEaseBackInOut::create(CCRotateBy::create(kSpinSeconds, 360)));
}

void GaragePart::refresh(bool animate) {
  if (animate) spin();
}

void GaragePart::setDimmed(bool value) {
  setOpacity(value ? kDimmedPartOpacity : 255);
  dimmed = value;
}

void GaragePart::setPositionWithOffset(const CCPoint& point) { setPosition(point + offset); }

void GaragePart::setDef(GaragePartDef* value, bool owned) {
  // reset deletes the definition the part owned until now. To hand that same definition to the
  // car, call releaseOwnedDef first, or def would point at freed memory.
  ownedDef.reset(owned ? value : nullptr);
  def = value;
}

void GaragePart::adoptDef(GaragePartDef* value) {
  // Takes ownership back for the definition already in use; a different pointer, or one the part
  // already owns, changes nothing.
  if (value == def && !ownedDef) ownedDef.reset(value);
}

void GaragePart::buildDef() {
  if (!libPart) return;
  std::unique_ptr<GaragePartDef> built;
  if (libPart->getType() == PART_TIRE) {
    built = std::make_unique<GarageTireDef>();
  } else if (libPart->getType() == PART_ENGINE) {
    built = std::make_unique<GarageEngineDef>();
  } else {
    return;
  }
  built->setId(libPart->libid);
  setDef(built.release(), true);
  applyLevels();
  refresh(false);
}

void GaragePart::applyLevels() {
  if (!libPart || !def) return;
  for (int i = 0; i < libPart->getPropertyCount(); ++i) {
    const PartProperty* property = libPart->getProperty(i);
    // The + 1 matches LibPart::getValueAtLevel, so a level 0 part is tuned one step above its
    // minimum. The null check matters for tyres, whose count is 4 while index 3 has no
    // PartProperty.
    if (property && property->upgrade) def->setProperty(property->name, libPart->level + 1);
  }
}

void GaragePart::bringToFront() {
  if (getParent()) getParent()->reorderChild(this, kSelectedPartZOrder);
}

bool GaragePart::isNotOwned() const { return !libPart || !libPart->isOwned(); }

// ---- Tyres ----

float tireDrawSize(const LibTire& record, const GaragePartDef* def) {
  const PartProperty& size = record.properties[0];
  // A SIZE that cannot be tuned has no steps: the record's value is the size.
  if (!size.upgrade || !def) return size.value;
  // With min 0.3, max 0.9 and 12 levels a step is 0.05, so a SIZE of 3 gives 3 * 0.05 + 0.3 =
  // 0.45.
  return static_cast<float>(def->getProperty("SIZE")) * record.getLevelStep(size) + record.getMinValue(size);
}

GarageTire* GarageTire::create(LibTire* record, Delegate* delegate) {
  if (!record) return nullptr;
  auto* tire = new GarageTire(record, delegate, kTireZOrder);
  if (!tire->initWithRecord()) {
    delete tire;
    return nullptr;
  }
  tire->applySize(record->properties[0].value);
  return tire;
}

// size acts as a radius: a 256 texel picture at size 0.5 gets scale 2 * 128 / 256 * 0.5 = 0.5 and
// is drawn 128 wide.
void GarageTire::applySize(float size) { setScale(2 * kPartPixelsPerUnit / textureWidth() * size); }

GaragePart* GarageTire::createCopy() {
  // The copy is built afresh from the record, so it starts without a definition or slot; isFromBar
  // is carried over by hand.
  GarageTire* copy = create(getTire(), delegate);
  if (copy) copy->isFromBar = isFromBar;
  return copy;
}

LibTire* GarageTire::getTire() const { return static_cast<LibTire*>(libPart); }

void GarageTire::refresh(bool animate) {
  // The cast gives null for a missing definition, and the tyre then keeps the size that create set
  // from the record.
  if (dynamic_cast<GarageTireDef*>(def)) applySize(tireDrawSize(*getTire(), def));
  GaragePart::refresh(animate);
}

// ---- Engines ----

GarageEngine* GarageEngine::create(LibEngine* record, Delegate* delegate) {
  if (!record) return nullptr;
  auto* engine = new GarageEngine(record, delegate, kEngineZOrder);
  if (!engine->initWithRecord()) {
    delete engine;
    return nullptr;
  }
  // imageScale is the full drawn width in units, without the factor 2 of the tyres: 256 texels at
  // imageScale 2 give scale 1.
  engine->setScale(kPartPixelsPerUnit / engine->textureWidth() * record->imageScale);
  return engine;
}

GaragePart* GarageEngine::createCopy() {
  GarageEngine* copy = create(getEngine(), delegate);
  if (copy) copy->isFromBar = isFromBar;
  return copy;
}

LibEngine* GarageEngine::getEngine() const { return static_cast<LibEngine*>(libPart); }
