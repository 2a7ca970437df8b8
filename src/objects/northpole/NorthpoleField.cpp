/*
 * Puts one sign at the middle of the section's span; a missing picture costs only the sign, and
 * the field is still returned.
 */
#include "objects/northpole/NorthpoleField.h"

#include "objects/northpole/NorthpoleArt.h"

using namespace cocos2d;

NorthpoleField* NorthpoleField::create(CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer, int index,
                                       const CCPoint& start, const CCPoint& end) {
  (void)world;
  (void)stage;
  (void)layer;
  (void)index;
  auto* field = new NorthpoleField();
  field->init();
  field->autorelease();
  field->initSpan(start, end);
  field->middleX = (start.x + end.x) * 0.5f;
  field->lowResolution = northpole::lowResolutionTier();
  // At the origin the sign can be placed directly in the parent's coordinates.
  field->setPosition(CCPoint(0, 0));

  // The sign keeps its scale at every tier.
  const northpole::Picture picture =
      northpole::choosePicture(field->lowResolution, "sign-northpole.png", kSignScale, kSignScale);
  field->sign = CCSprite::create(picture.file.c_str());
  if (field->sign) {
    // The centre is 2.9 above the start: a start.y of 10 gives 12.9. The end's height plays no
    // part.
    field->sign->setPosition(CCPoint(field->middleX, start.y - 0.1f + 3.0f));
    field->sign->setScale(picture.scale);
    field->addChild(field->sign, 0);
  } else {
    CCLog("North pole field: no %s", picture.file.c_str());
  }
  if (parent) parent->addChild(field, -1);
  return field;
}
