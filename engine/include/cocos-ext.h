#pragma once
// The engine's extensions: the scroll view.
#include "cocos2d.h"
#include "extension/CCScrollView.h"

#define USING_NS_CC_EXT using namespace cocos2d::extension
#define NS_CC_EXT_BEGIN namespace cocos2d { namespace extension {
#define NS_CC_EXT_END } }
