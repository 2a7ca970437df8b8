/*
 * Builds a drawn card's face with GarageCardInfo's builders and, once onRevealed is called,
 * animates the banner labels they left behind.
 */
#include "garage/GarageCard.h"

#include "foundation/DynamicFont.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageSound.h"
#include "garage/NumberAction.h"

using namespace cocos2d;

GarageCard* GarageCard::create(GachaCard draw) {
  auto* card = new GarageCard(draw);
  card->buildFace();
  card->autorelease();
  return card;
}

void GarageCard::onRevealed() {
  if (draw.isDust) {
    if (fullLabel) fullLabel->runAction(CCRepeatForever::create(CCBlink::create(1.2f, 3)));
    return;
  }
  if (!amountLabel || !cardPart) return;
  const int need = cardPart->getCardsForNextLevel();
  // The face was built with the part's current count, so the label first goes back to the count
  // before this draw.
  amountLabel->setString(countText(draw.cardsBefore, need).c_str());
  amountLabel->runAction(CCSequence::create(
      CCDelayTime::create(0.2f), NumberAction::create(draw.cardsBefore, draw.cardsBefore + draw.count, need, 0.5f),
      CCDelayTime::create(0.1f), CCCallFunc::create(this, callfunc_selector(GarageCard::playTickSound)), nullptr));
  // Timed to the label: the plate is at double size at 0.2 s, when counting starts, and shrinks
  // from 0.9 s, after counting ends at 0.7 s.
  if (amountBg)
    amountBg->runAction(CCSequence::create(CCScaleTo::create(0.2f, 2 * amountBgScale), CCDelayTime::create(0.7f),
                                           CCEaseBackIn::create(CCScaleTo::create(0.2f, amountBgScale)), nullptr));
}

void GarageCard::playTickSound() { playGarageSound("audio/coin.ogg", 0.5f); }
