/*
 * Draws the demo's art in code, so no image files are loaded here. Each builder paints shapes on a
 * Canvas and hands it to uploadTexture, which makes an autoreleased texture or returns null. The
 * sheet builder also registers its pieces by name in the shared frame cache, so it has to run
 * before any sprite is created from those names; the button, row and tile builders only return a
 * texture.
 */
#include "DemoArt.h"

#include <cmath>

#include "Raster.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

namespace veltrax_demo {

using namespace cocos2d;

namespace {

constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 64;

// The caller gets an autoreleased texture and must retain it, or give it to something that does,
// to keep it past the pool's next drain. A failed upload is deleted here, before autorelease, so
// it is freed once.
CCTexture2D* uploadTexture(const Canvas& canvas) {
  auto* texture = new CCTexture2D();
  const auto bytes = canvas.toBytes();
  const CCSize size(static_cast<float>(canvas.width()), static_cast<float>(canvas.height()));
  if (!texture->initWithData(bytes.data(), kCCTexture2DPixelFormat_RGBA8888, canvas.width(), canvas.height(), size)) {
    delete texture;
    return nullptr;
  }
  texture->setHasPremultipliedAlpha(true);
  texture->autorelease();
  return texture;
}

// White art with gentle shading, so sprite colours tint it cleanly.
Rgba shade(float x, float y, float cx, float cy, float radius) {
  // The brightest point sits 0.3 of the radius up and left of the centre on each axis. For the
  // disc, the centre itself lies 6.15 pixels from it, so d is about 0.27 and v about 0.91; v never
  // falls below 0.65.
  const float d = std::hypot(x - cx + radius * 0.3f, y - cy + radius * 0.3f) / (radius * 1.6f);
  const float v = 1.0f - 0.35f * std::fmin(d, 1.0f);
  return Rgba{v, v, v, 1.0f};
}

Canvas discArt() {
  Canvas c(32, 32);
  c.paint(circle(16, 16, 14.5f), [](float x, float y) { return shade(x, y, 16, 16, 14.5f); });
  return c;
}

Canvas starArt() {
  Canvas c(32, 32);
  c.paint(star(16, 17, 15, 6.5f, 5, 0.0f), [](float x, float y) { return shade(x, y, 16, 17, 15); });
  return c;
}

Canvas gemArt() {
  Canvas c(32, 32);
  c.paint(polygon({{16, 2}, {29, 13}, {16, 30}, {3, 13}}), Rgba{0.78f, 0.78f, 0.82f, 1});
  c.paint(polygon({{16, 2}, {29, 13}, {16, 13}}), Rgba{1, 1, 1, 1});
  c.paint(polygon({{3, 13}, {16, 13}, {16, 30}}), Rgba{0.62f, 0.62f, 0.68f, 1});
  return c;
}

// Ring drawn off-centre on a 48x48 canvas; the frame keeps the tight 32x32
// box around it and remembers where that box sat.
constexpr int kRingTrimX = 14;
constexpr int kRingTrimY = 2;
Canvas ringArt() {
  Canvas c(32, 32);
  c.paint(ring(16, 16, 12.5f, 5.0f), [](float x, float y) { return shade(x, y, 16, 16, 15); });
  c.paint(circle(16, 16, 4.0f), Rgba{1, 1, 1, 1});
  return c;
}

// An arrow pointing right, 48x24.
Canvas arrowArt() {
  Canvas c(48, 24);
  c.paint(polygon({{2, 8}, {30, 8}, {30, 2}, {46, 12}, {30, 22}, {30, 16}, {2, 16}}),
          [](float x, float) {
            const float v = 0.7f + 0.3f * (x / 48.0f);
            return Rgba{v, v, v, 1};
          });
  return c;
}

void addFrame(CCTexture2D* texture, const char* name, const CCRect& rect, bool rotated, const CCPoint& offset,
              const CCSize& original) {
  CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
  if (frame) CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, name);
}

}  // namespace

CCTexture2D* buildDemoSheet() {
  Canvas sheet(kSheetWidth, kSheetHeight);
  blit(discArt(), sheet, 0, 0);
  blit(starArt(), sheet, 32, 0);
  blit(gemArt(), sheet, 64, 0);
  blit(ringArt(), sheet, 96, 0);
  blitRotated(arrowArt(), sheet, 128, 0);  // occupies 24 x 48

  CCTexture2D* texture = uploadTexture(sheet);
  if (!texture) return nullptr;
  texture->setAntiAliasTexParameters();

  addFrame(texture, kDiscFrame, CCRect(0, 0, 32, 32), false, CCPointZero, CCSize(32, 32));
  addFrame(texture, kStarFrame, CCRect(32, 0, 32, 32), false, CCPointZero, CCSize(32, 32));
  addFrame(texture, kGemFrame, CCRect(64, 0, 32, 32), false, CCPointZero, CCSize(32, 32));
  // Offset: centre of the trimmed box relative to the untrimmed centre, y up.
  const float half = kRingOriginalSize / 2.0f;
  // With a 48-pixel box, the ring's centre is at 14 + 16 = 30 across and 2 + 16 = 18 down, so its
  // offset from the box centre at 24 is (6, 6): right and up.
  addFrame(texture, kRingFrame, CCRect(96, 0, 32, 32), false,
           CCPoint(kRingTrimX + 16 - half, half - (kRingTrimY + 16)), CCSize(kRingOriginalSize, kRingOriginalSize));
  // The rect gives the unturned 48 x 24 size, though the sheet holds 24 x 48 pixels; the rotated
  // flag tells the sprite to turn them back.
  addFrame(texture, kArrowFrame, CCRect(128, 0, 48, 24), true, CCPointZero, CCSize(48, 24));
  return texture;
}

CCTexture2D* buildButtonTexture(int width, int height, ButtonLook look) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float radius = h * 0.3f;
  const bool pressed = look == ButtonLook::Pressed;
  // Drop shadow, rim, then a face lit from above (pressed: lit from below).
  if (!pressed) c.paint(roundedRect(2, 4, w - 4, h - 5, radius), Rgba{0, 0, 0, 0.35f});
  const float top = pressed ? 3.0f : 1.0f;
  c.paint(roundedRect(1, top, w - 2, h - 5, radius), Rgba{0.95f, 0.97f, 1.0f, 1});
  c.paint(roundedRect(3, top + 2, w - 6, h - 9, radius - 2), [=](float, float y) {
    // At height 44 unpressed, the face spans y 3 to 38, t runs from 0.05 to 0.95 and v from about
    // 0.85 down to 0.58; pressed turns the ramp over.
    float t = (y - top) / (h - 5);
    if (pressed) t = 1.0f - t;
    const float v = 0.86f - 0.30f * t;
    return Rgba{v * 0.55f, v * 0.75f, v, 1};
  });
  // Gloss on the upper half.
  c.paint(roundedRect(6, top + 4, w - 12, (h - 9) * 0.42f, radius - 4), Rgba{1, 1, 1, pressed ? 0.08f : 0.22f});
  CCTexture2D* texture = uploadTexture(c);
  if (texture) texture->setAntiAliasTexParameters();
  return texture;
}

CCTexture2D* buildRowTexture(int width, int height, bool odd) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float v = odd ? 0.16f : 0.21f;
  c.paint(roundedRect(1, 1, w - 2, h - 2, 8), Rgba{v * 0.8f, v * 0.95f, v * 1.6f, 0.92f});
  c.paint(roundedRect(8, h * 0.25f, 6, h * 0.5f, 3), Rgba{0.37f, 0.92f, 1.0f, 1});  // accent bar
  CCTexture2D* texture = uploadTexture(c);
  if (texture) texture->setAntiAliasTexParameters();
  return texture;
}

CCTexture2D* buildTileTexture() {
  Canvas tile(16, 16);
  tile.paint([](float, float) { return -1.0f; }, Rgba{0.07f, 0.09f, 0.16f, 1});
  tile.paint(polygon({{8, 3}, {13, 8}, {8, 13}, {3, 8}}), Rgba{0.10f, 0.13f, 0.23f, 1});
  // Only a quarter of each corner circle lands on the tile; when tiles repeat, the four quarters
  // meet as one dot.
  tile.paint(circle(0, 0, 1.5f), Rgba{0.16f, 0.2f, 0.34f, 1});
  tile.paint(circle(16, 0, 1.5f), Rgba{0.16f, 0.2f, 0.34f, 1});
  tile.paint(circle(0, 16, 1.5f), Rgba{0.16f, 0.2f, 0.34f, 1});
  tile.paint(circle(16, 16, 1.5f), Rgba{0.16f, 0.2f, 0.34f, 1});
  CCTexture2D* texture = uploadTexture(tile);
  if (!texture) return nullptr;
  // Repeat wrapping lets DemoScene cover the window with one sprite whose texture rect is larger
  // than the tile. Core OpenGL ES 2 allows it only for power-of-two sizes, which 16 x 16 keeps.
  ccTexParams params{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
  texture->setTexParameters(&params);
  return texture;
}

}  // namespace veltrax_demo
