#pragma once
// Umbrella header of our 2D engine. Each area adds its headers here.

// base
#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCCommon.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/CCSet.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

// support (time area)
#include "support/CCFileUtils.h"
#include "support/CCUserDefault.h"

// scheduler (time area)
#include "scheduler/CCDestructionWatch.h"
#include "scheduler/CCScheduler.h"

// actions (time area)
#include "actions/CCAction.h"
#include "actions/CCAnimate.h"
#include "actions/CCAnimation.h"
#include "actions/CCActionColor.h"
#include "actions/CCActionCompound.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionTransform.h"

// transitions (time area)
#include "transitions/CCTransitionScene.h"

// input (UI)
#include "input/CCAccelerometerDelegate.h"
#include "input/CCEvent.h"
#include "input/CCIMEDelegate.h"
#include "input/CCIMEDispatcher.h"
#include "input/CCKeypadDelegate.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouch.h"
#include "input/CCTouchDelegateProtocol.h"
#include "input/CCTouchDispatcher.h"
#include "input/InputEvents.h"

// menus, labels, ui (UI)
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelProtocol.h"
#include "labels/CCLabelTTF.h"
#include "labels/CCTextFieldTTF.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "ui/CCProgressTimer.h"

// gl, textures, sprites (render area)
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmGLMatrixStack.h"
#include "gl/kmMat4.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "sprites/CCSpriteSheetReader.h"
#include "textures/CCImage.h"
#include "textures/CCRenderTexture.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

// nodes, director (scene area)
#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "nodes/CCCamera.h"
#include "nodes/CCLayer.h"
#include "nodes/CCNode.h"
#include "nodes/CCNodeRGBA.h"
#include "nodes/CCScene.h"

// audio
#include "audio/SimpleAudioEngine.h"

// particles (effects)
#include "gl/CCGLContextListeners.h"
#include "particles/CCParticleFile.h"
#include "particles/CCParticleRandom.h"
#include "particles/CCParticleSnow.h"
#include "particles/CCParticleSystem.h"
#include "particles/CCParticleSystemQuad.h"
#include "particles/CCParticleTextures.h"
