// A 1,000-sprite scene drawn headless at 1280x720: in a batch node, as
// standalone sprites of one sheet (merged by the batching renderer), and as
// standalone sprites alternating two textures (the worst case: no merging).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <functional>
#include <vector>

#include "director/CCDirector.h"
#include "engine_testing/PixelHarness.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

constexpr int kSprites = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One context for the whole run: programs and textures belong to it.
PixelHarness& harness() {
  static PixelHarness instance(kWidth, kHeight);
  return instance;
}

// A 64x64 sheet of four 32x32 frames in different colours.
CCTexture2D* makeSheet(unsigned char tint) {
  std::vector<unsigned char> pixels(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * 64 + x) * 4];
      const int frame = (x / 32) + 2 * (y / 32);
      p[0] = static_cast<unsigned char>(60 * frame + tint);
      p[1] = static_cast<unsigned char>(255 - 50 * frame);
      p[2] = tint;
      p[3] = 255;
    }
  }
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 64));
  texture->autorelease();
  return texture;
}

CCSprite* makeSprite(CCTexture2D* texture, int i) {
  const CCRect frame(static_cast<float>((i % 2) * 32), static_cast<float>(((i / 2) % 2) * 32), 32, 32);
  CCSprite* sprite = CCSprite::createWithSpriteFrame(CCSpriteFrame::createWithTexture(texture, frame));
  sprite->setPosition(CCPoint(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight)));
  sprite->setRotation(static_cast<float>(i % 360));
  return sprite;
}

// Builds the scene content, then draws frames; every sprite turns a little
// each frame so transforms are recomputed as in a running game.
void runScene(benchmark::State& state, const std::function<CCNode*(std::vector<CCSprite*>&)>& build) {
  PixelHarness& h = harness();
  if (!h.ok()) {
    state.SkipWithError(h.error().c_str());
    return;
  }
  std::vector<CCSprite*> sprites;
  CCNode* content = build(sprites);
  h.scene()->addChild(content);
  CCDirector* director = h.director();
  unsigned int draws = 0;
  float angle = 0.0f;
  std::chrono::duration<double, std::milli> total{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    angle += 1.0f;
    for (CCSprite* sprite : sprites) sprite->setRotation(angle);
    director->drawFrame(1.0 / 60.0);
    draws = g_uNumberOfDraws;
    glFinish();  // count the GPU's work in the frame time
    total += std::chrono::steady_clock::now() - start;
  }
  content->removeFromParent();
  state.counters["draw_calls"] = static_cast<double>(draws);
  if (state.iterations() > 0) state.counters["frame_ms"] = total.count() / static_cast<double>(state.iterations());
}

void BM_BatchNode(benchmark::State& state) {
  runScene(state, [](std::vector<CCSprite*>& sprites) -> CCNode* {
    CCTexture2D* sheet = makeSheet(0);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sheet, kSprites);
    for (int i = 0; i < kSprites; ++i) {
      sprites.push_back(makeSprite(sheet, i));
      batch->addChild(sprites.back());
    }
    return batch;
  });
}

void BM_StandaloneOneSheet(benchmark::State& state) {
  runScene(state, [](std::vector<CCSprite*>& sprites) -> CCNode* {
    CCTexture2D* sheet = makeSheet(0);
    CCNode* root = CCNode::create();
    for (int i = 0; i < kSprites; ++i) {
      sprites.push_back(makeSprite(sheet, i));
      root->addChild(sprites.back());
    }
    return root;
  });
}

void BM_StandaloneTwoTexturesAlternating(benchmark::State& state) {
  runScene(state, [](std::vector<CCSprite*>& sprites) -> CCNode* {
    CCTexture2D* sheets[] = {makeSheet(0), makeSheet(200)};
    CCNode* root = CCNode::create();
    for (int i = 0; i < kSprites; ++i) {
      sprites.push_back(makeSprite(sheets[i % 2], i));
      root->addChild(sprites.back());
    }
    return root;
  });
}

}  // namespace

BENCHMARK(BM_BatchNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandaloneOneSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandaloneTwoTexturesAlternating)->Unit(benchmark::kMillisecond);
