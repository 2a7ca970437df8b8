/*
 * Creates autoreleased track components and manages the reference each one holds on its secret.
 */
#include "world/GameComponent.h"

GameComponent* GameComponent::create(const cocos2d::CCPoint& start, const cocos2d::CCPoint& end) {
  auto* component = new GameComponent();
  if (!component->initSpan(start, end)) {
    delete component;
    return nullptr;
  }
  component->autorelease();
  return component;
}

bool GameComponent::initSpan(const cocos2d::CCPoint& start, const cocos2d::CCPoint& end) {
  if (!CCNode::init()) return false;
  startPoint = start;
  endPoint = end;
  return true;
}

GameComponent::~GameComponent() { CC_SAFE_RELEASE(secret); }

void GameComponent::setSecret(Secret* s) {
  // Retaining first matters when the same secret is set again: releasing first could destroy it if
  // this were the last reference.
  CC_SAFE_RETAIN(s);
  CC_SAFE_RELEASE(secret);
  secret = s;
}
