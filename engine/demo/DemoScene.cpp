/*
 * Shows a tour of the engine's drawing: a tiled background, a batched galaxy with arrows, a
 * picture rendered once to a texture, corner shapes and a particle trail. init makes the textures
 * first, because later pieces look up their frames by name, then the galaxy, because the arrows go
 * into its batch and the exhaust into its node. layout places the pieces against the window and
 * runs again on a resize, while preFrameUpdate drives the motion from the summed frame time.
 * Leaving goes through BackLayer, by key or button.
 */
#include "DemoScene.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "DemoArt.h"
#include "DemoUi.h"
#include "Navigation.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "menus/CCMenu.h"
#include "nodes/CCLayer.h"
#include "particles/CCParticleSystemQuad.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCRenderTexture.h"
#include "textures/CCTexture2D.h"

namespace veltrax_demo {

using namespace cocos2d;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kOrbiterCount = 240;

const ccColor3B kPalette[] = {
    {94, 234, 255}, {255, 94, 196}, {255, 214, 74}, {140, 255, 120}, {255, 140, 66}, {160, 140, 255},
};

}  // namespace

// Takes the back key and the Back button's press back to the title.
class BackLayer : public CCLayer {
 public:
  static BackLayer* create() {
    auto* layer = new BackLayer();
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->setKeypadEnabled(true);
    layer->autorelease();
    return layer;
  }
  void keyBackClicked() override {
    playClick();
    goBack(nullptr);
  }
  // The unused argument gives this the signature menu_selector needs, so the button and the back
  // key share one way out.
  void goBack(CCObject*) { showScreen(Screen::Title); }
};

// Rotating hexagon outline, a filled triangle and pulsing circles.
class ShapesNode : public CCNode {
 public:
  static ShapesNode* create() {
    auto* node = new ShapesNode();
    node->init();
    node->setContentSize(CCSize(120, 120));
    node->autorelease();
    return node;
  }
  // In radians; the scene sets it each frame and draw derives each angle from it, so the node
  // keeps no time of its own.
  float phase = 0.0f;

  void draw() override {
    const CCPoint centre(60, 60);
    CCPoint hexagon[6];
    for (int i = 0; i < 6; ++i) {
      const float a = phase + static_cast<float>(i) * kPi / 3.0f;
      hexagon[i] = CCPoint(centre.x + 50 * std::cos(a), centre.y + 50 * std::sin(a));
    }
    ccDrawSolidPoly(hexagon, 6, ccc4f(0.10f, 0.16f, 0.30f, 1.0f));
    ccDrawColor4F(0.37f, 0.92f, 1.0f, 1.0f);
    ccDrawPoly(hexagon, 6, true);

    CCPoint triangle[3];
    for (int i = 0; i < 3; ++i) {
      // Minus 1.5 times the phase turns the triangle against the hexagon and half as fast again,
      // with its corners 120 degrees apart.
      const float a = -phase * 1.5f + static_cast<float>(i) * 2.0f * kPi / 3.0f;
      triangle[i] = CCPoint(centre.x + 28 * std::cos(a), centre.y + 28 * std::sin(a));
    }
    ccDrawSolidPoly(triangle, 3, ccc4f(1.0f, 0.37f, 0.77f, 1.0f));

    ccDrawColor4F(1.0f, 0.84f, 0.29f, 1.0f);
    const float pulse = 8.0f + 3.0f * std::sin(phase * 3.0f);
    ccDrawCircle(centre, pulse, 0.0f, 32, false);
    ccDrawCircle(centre, 56.0f, phase, 48, false);
  }
};

// A thin rectangle outline around the node's content box.
class OutlineNode : public CCNode {
 public:
  static OutlineNode* create(const CCSize& size, ccColor4F colour) {
    auto* node = new OutlineNode();
    node->init();
    node->setContentSize(size);
    node->m_colour = colour;
    node->autorelease();
    return node;
  }
  void draw() override {
    ccDrawColor4F(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
    ccDrawRect(CCPointZero, CCPoint(m_obContentSize.width, m_obContentSize.height));
  }

 private:
  ccColor4F m_colour{1, 1, 1, 1};
};

// Paints the little landscape that goes into the render texture.
class LandscapeNode : public CCNode {
 public:
  static LandscapeNode* create(const CCSize& size) {
    auto* node = new LandscapeNode();
    node->init();
    node->setContentSize(size);
    node->autorelease();
    return node;
  }
  void draw() override {
    const float w = m_obContentSize.width, h = m_obContentSize.height;
    // Sky in bands from deep blue to warm orange at the horizon.
    const int bands = 12;
    for (int i = 0; i < bands; ++i) {
      // t divides by 11 so that the last band gets the full end colour, while the edges divide by
      // 12 so that the last band ends at the top. At h = 112 each band is about 6.5 high, starting
      // from 33.6.
      const float t = static_cast<float>(i) / (bands - 1);
      const float y0 = h * 0.3f + (h * 0.7f) * static_cast<float>(i) / bands;
      const float y1 = h * 0.3f + (h * 0.7f) * static_cast<float>(i + 1) / bands;
      ccDrawSolidRect(CCPoint(0, y0), CCPoint(w, y1),
                      ccc4f(1.0f - 0.85f * t, 0.55f - 0.35f * t, 0.30f + 0.25f * t, 1.0f));
    }
    const CCPoint far[] = {{0, h * 0.3f}, {w * 0.25f, h * 0.62f}, {w * 0.45f, h * 0.4f}, {w * 0.7f, h * 0.7f},
                           {w, h * 0.45f}, {w, h * 0.3f}};
    ccDrawSolidPoly(far, 6, ccc4f(0.24f, 0.18f, 0.38f, 1.0f));
    const CCPoint nearHill[] = {{0, 0}, {0, h * 0.42f}, {w * 0.3f, h * 0.3f}, {w * 0.6f, h * 0.45f},
                                {w, h * 0.28f}, {w, 0}};
    ccDrawSolidPoly(nearHill, 6, ccc4f(0.10f, 0.22f, 0.24f, 1.0f));
  }
};

DemoScene* DemoScene::create() {
  auto* scene = new DemoScene();
  if (scene->init()) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

// Gives back the reference buildPicture took; the macro skips a null pointer.
DemoScene::~DemoScene() { CC_SAFE_RELEASE(m_pictureTarget); }

bool DemoScene::init() {
  if (!CCScene::init()) return false;
  CCTexture2D* tile = buildTileTexture();
  CCTexture2D* sheet = buildDemoSheet();
  // A missing texture or background fails the scene; a picture, ring, exhaust or back button that
  // cannot be made is left out, and later code checks for it.
  if (!tile || !sheet) return false;
  if (!buildBackground(tile)) return false;
  buildGalaxy(sheet);
  buildArrows();
  buildPicture();
  buildCorners();
  buildExhaust();
  buildBackControls();
  layout();
  return true;
}

bool DemoScene::buildBackground(CCTexture2D* tile) {
  m_background = CCSprite::createWithTexture(tile);
  if (!m_background) return false;
  m_background->setAnchorPoint(CCPointZero);
  addChild(m_background, -10);
  return true;
}

void DemoScene::buildGalaxy(CCTexture2D* sheet) {
  m_galaxy = CCNode::create();
  addChild(m_galaxy, 0);
  // A batch draws from one texture, so its sprites must all use the sheet. The 8 spare places
  // leave room for the four arrows: 240 + 4 fit in 248.
  m_batch = CCSpriteBatchNode::createWithTexture(sheet, kOrbiterCount + 8);
  m_galaxy->addChild(m_batch);

  const char* frames[] = {kDiscFrame, kStarFrame, kGemFrame};
  for (int i = 0; i < kOrbiterCount; ++i) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frames[i % 3]);
    if (!sprite) continue;
    // t runs from 0 to just under 1 outwards. Sprite 0 has radius 70, speed 0.9 and scale 0.55;
    // sprite 120, at t = 0.5, has radius 145, speed 0.6 and scale 0.425, so the inner ones are
    // larger and circle faster.
    const float t = static_cast<float>(i) / kOrbiterCount;
    Orbiter orbiter{};
    orbiter.sprite = sprite;
    orbiter.radius = 70.0f + 150.0f * t;
    orbiter.angle = static_cast<float>(i) * 2.399963f;  // golden angle spreads them evenly
    orbiter.speed = 0.9f - 0.6f * t;
    orbiter.spin = (i % 2 == 0 ? 1.0f : -1.0f) * (40.0f + static_cast<float>(i % 7) * 15.0f);
    sprite->setScale(0.55f - 0.25f * t);
    sprite->setColor(kPalette[i % 6]);
    // Depth follows the frame kind, so discs lie under stars and stars under gems; the arrows, at
    // 5, stay above them all.
    m_batch->addChild(sprite, i % 3);
    m_orbiters.push_back(orbiter);
  }
}

void DemoScene::buildArrows() {
  // One rotated sheet frame shown four ways: as is, mirrored, and turned.
  struct Pose {
    bool flipX, flipY;
    float rotation;
    CCPoint position;
    ccColor3B colour;
  };
  // Each arrow points away from the centre. Positive rotation is clockwise, so -90 turns the
  // right-pointing art up and 90 turns it down.
  const Pose poses[] = {
      {false, false, 0.0f, CCPoint(42, 0), {255, 255, 255}},
      {true, false, 0.0f, CCPoint(-42, 0), {255, 214, 74}},
      {false, false, -90.0f, CCPoint(0, 42), {94, 234, 255}},
      {false, true, 90.0f, CCPoint(0, -42), {255, 94, 196}},
  };
  for (const Pose& pose : poses) {
    CCSprite* arrow = CCSprite::createWithSpriteFrameName(kArrowFrame);
    if (!arrow) continue;
    arrow->setFlipX(pose.flipX);
    arrow->setFlipY(pose.flipY);
    arrow->setRotation(pose.rotation);
    arrow->setPosition(pose.position);
    arrow->setColor(pose.colour);
    m_batch->addChild(arrow, 5);
    m_arrows.push_back(arrow);
  }
}

void DemoScene::buildPicture() {
  const CCSize size(176, 112);
  m_pictureTarget = CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!m_pictureTarget) return;
  // create returns an autoreleased target and nothing in the scene graph holds it, so it needs
  // this reference to outlive the pool.
  m_pictureTarget->retain();

  // Between begin and end, visit draws into the target instead of the screen. The landscape, sun
  // and star are drawn once and never added to the scene; autorelease frees them afterwards.
  m_pictureTarget->beginWithClear(0, 0, 0, 1);
  LandscapeNode::create(size)->visit();
  if (CCSprite* sun = CCSprite::createWithSpriteFrameName(kDiscFrame)) {
    sun->setPosition(CCPoint(size.width * 0.72f, size.height * 0.62f));
    sun->setColor(ccc3(255, 226, 120));
    sun->setScale(0.9f);
    sun->visit();
  }
  if (CCSprite* star = CCSprite::createWithSpriteFrameName(kStarFrame)) {
    star->setPosition(CCPoint(size.width * 0.2f, size.height * 0.85f));
    star->setScale(0.35f);
    star->visit();
  }
  m_pictureTarget->end();

  // The target's texture is stored bottom-up: flip to show it upright.
  m_picture = CCSprite::createWithTexture(m_pictureTarget->getTexture());
  if (!m_picture) return;
  m_picture->setFlipY(true);
  m_picture->setAnchorPoint(CCPoint(0, 1));
  addChild(m_picture, 2);
  // Six units larger than the picture; layout starts it 3 units further out, which leaves an even
  // 3-unit border.
  m_pictureFrame = OutlineNode::create(CCSize(size.width + 6, size.height + 6), ccc4f(1, 1, 1, 0.9f));
  m_pictureFrame->setAnchorPoint(CCPoint(0, 1));
  addChild(m_pictureFrame, 2);
}

void DemoScene::buildCorners() {
  // The trimmed ring shows at its untrimmed place inside its outlined box.
  m_ring = CCSprite::createWithSpriteFrameName(kRingFrame);
  if (m_ring) {
    m_ring->setColor(ccc3(140, 255, 120));
    m_ring->setScale(2.0f);
    addChild(m_ring, 3);
    m_ringBox = OutlineNode::create(CCSize(kRingOriginalSize, kRingOriginalSize), ccc4f(0.55f, 1.0f, 0.47f, 0.8f));
    m_ringBox->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_ringBox->setScale(2.0f);
    addChild(m_ringBox, 3);
  }
  m_shapes = ShapesNode::create();
  addChild(m_shapes, 3);
}

// Smoke puffing from a point that circles the galaxy like an exhaust pipe:
// free particles stay where they were puffed out, leaving a trail.
void DemoScene::buildExhaust() {
  m_exhaust = CCParticleSystemQuad::createWithTotalParticles(160);
  if (!m_exhaust || !m_galaxy) return;
  // At 60 a second and a life of at most 2 seconds, about 120 particles are alive at once, within
  // the 160 allowed.
  m_exhaust->setEmissionRate(60.0f);
  m_exhaust->setLife(1.6f);
  m_exhaust->setLifeVar(0.4f);
  m_exhaust->setSpeed(18.0f);
  m_exhaust->setSpeedVar(6.0f);
  m_exhaust->setAngleVar(20.0f);
  m_exhaust->setGravity(CCPoint(0.0f, 14.0f));  // warm smoke rises
  m_exhaust->setStartSize(9.0f);
  m_exhaust->setStartSizeVar(3.0f);
  m_exhaust->setEndSize(30.0f);
  m_exhaust->setStartSpinVar(180.0f);
  m_exhaust->setEndSpin(120.0f);
  m_exhaust->setStartColor(ccc4f(1.0f, 0.75f, 0.35f, 0.9f));
  m_exhaust->setEndColor(ccc4f(0.35f, 0.35f, 0.4f, 0.0f));
  m_exhaust->setPosVar(CCPoint(2.0f, 2.0f));
  m_exhaust->setPositionType(kCCPositionTypeFree);
  m_galaxy->addChild(m_exhaust, 4);
}

// The layer is added before the button is made, so the back key still works if the button cannot
// be built.
void DemoScene::buildBackControls() {
  BackLayer* layer = BackLayer::create();
  if (!layer) return;
  addChild(layer, 10);
  DemoButton* back = DemoButton::create("Back", layer, menu_selector(BackLayer::goBack), 120.0f, 44.0f);
  if (!back) return;
  back->popIn(0.1f);
  m_backMenu = CCMenu::createWithItem(back);
  back->setPosition(CCPointZero);
  layer->addChild(m_backMenu);
}

void DemoScene::layout() {
  // Offsets are taken from the nearest edges. With a window size of 800 x 480 the galaxy sits at
  // (400, 240), the picture's top left at (16, 464) and the back button at (720, 442).
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  setContentSize(win);
  if (m_background) m_background->setTextureRect(CCRect(0, 0, win.width, win.height));
  if (m_galaxy) m_galaxy->setPosition(CCPoint(win.width / 2, win.height / 2));
  if (m_picture) m_picture->setPosition(CCPoint(16, win.height - 16));
  if (m_pictureFrame) m_pictureFrame->setPosition(CCPoint(13, win.height - 13));
  if (m_ring) m_ring->setPosition(CCPoint(win.width - 70, 70));
  if (m_ringBox) m_ringBox->setPosition(CCPoint(win.width - 70, 70));
  if (m_shapes) m_shapes->setPosition(CCPoint(10, 10));
  if (m_backMenu) m_backMenu->setPosition(CCPoint(win.width - 80, win.height - 38));
}

void DemoScene::onScreenResize(const CCSize& winSize) {
  layout();
  CCScene::onScreenResize(winSize);
}

void DemoScene::preFrameUpdate(double dt) {
  // Time is summed as a double and narrowed per frame, so that small steps are not lost as the
  // total grows.
  m_time += dt;
  const float time = static_cast<float>(m_time);
  for (Orbiter& orbiter : m_orbiters) {
    orbiter.angle += orbiter.speed * static_cast<float>(dt);
    // A tilted disc: the ellipse makes the rings read as a plane.
    orbiter.sprite->setPosition(CCPoint(orbiter.radius * std::cos(orbiter.angle),
                                        orbiter.radius * 0.55f * std::sin(orbiter.angle)));
    orbiter.sprite->setRotation(orbiter.spin * time);
  }
  const float pulse = 1.0f + 0.12f * std::sin(time * 4.0f);
  for (CCSprite* arrow : m_arrows) arrow->setScale(pulse);
  // Ring and its untrimmed box turn together about the box centre.
  if (m_ring) m_ring->setRotation(time * 30.0f);
  if (m_ringBox) m_ringBox->setRotation(time * 30.0f);
  if (m_shapes) m_shapes->phase = time * 0.8f;
  if (m_exhaust) {
    // Drives round the outer ring, puffing backwards.
    const float a = time * 0.7f;
    // This ellipse lies outside the orbiters, whose radius stays below 220, and 132 = 240 x 0.55
    // gives it the same tilt.
    m_exhaust->setPosition(CCPoint(240.0f * std::cos(a), 132.0f * std::sin(a)));
    // The derivative of the position gives the direction of travel, and negating it points the
    // puffs backwards. At a = 0 the pipe is at (240, 0) moving up, and the angle comes out as -90
    // degrees, straight down.
    const CCPoint heading(-240.0f * std::sin(a), 132.0f * std::cos(a));
    m_exhaust->setAngle(std::atan2(-heading.y, -heading.x) * 180.0f / kPi);
  }
  CCScene::preFrameUpdate(dt);
}

}  // namespace veltrax_demo
