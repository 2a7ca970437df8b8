// A forced GL context loss in the headless host: every engine object keeps
// its identity, the scene renders the same pixels after the rebuild, the
// application hook runs once after the engine's own reload, and a lost
// game program deletes nothing of the new context when reset.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "host/HeadlessHost.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "nodes/CCScene.h"
#include "particles/CCParticleSystemQuad.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCImage.h"
#include "textures/CCRenderTexture.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using render_test::CallbackNode;

namespace {

constexpr int kSize = 128;

// The kind of program the game compiles itself: a flat colour from a uniform.
const char* kGameVertex =
    "attribute vec4 a_position;\n"
    "void main() { gl_Position = CC_MVPMatrix * a_position; }\n";
const char* kGameFragment =
    "uniform vec4 u_tint;\n"
    "void main() { gl_FragColor = u_tint; }\n";

// Serves both the first build and the rebuild. It resets and refills the same object, so pointers
// held by the scene stay valid while the GL name behind them changes. It returns false if
// compiling or linking fails.
bool compileGameProgram(CCGLProgram* program) {
  program->reset();
  if (!program->initWithVertexShaderByteArray(kGameVertex, kGameFragment) || !program->link()) return false;
  // Uniform locations exist only once the program is linked, so this must follow link().
  program->updateUniforms();
  return true;
}

// What the game's application does after a rebuild: recompile its programs
// in place, noting what the engine had already restored by then.
class RebuildApp : public CCApplication {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  void applicationDidRecreateGLContext() override {
    // The state of the engine is noted before the game program is compiled, so the recorded values
    // show only what the engine restored by itself.
    ++hookCalls;
    generationAtHook = CCDirector::sharedDirector()->getGLContextGeneration();
    CCGLProgram* builtin = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    builtinLinkedAtHook = builtin && builtin->isLinked();
    textureNameAtHook = watchedTexture ? watchedTexture->getName() : 0;
    if (gameProgram) gameProgramRebuilt = compileGameProgram(gameProgram);
  }

  int hookCalls = 0;
  unsigned int generationAtHook = 0;
  bool builtinLinkedAtHook = false;
  GLuint textureNameAtHook = 0;
  bool gameProgramRebuilt = false;
  // Both pointers are borrowed and may be null: without a program the hook skips the recompile,
  // and without a texture it records name 0.
  CCGLProgram* gameProgram = nullptr;
  CCTexture2D* watchedTexture = nullptr;
};

// The font has one glyph, A, a white 8 by 8 block with an advance of 9, so neighbouring letters in
// a text stand one pixel apart.
std::string writeFont() {
  render_test::writePng("rebuild-font.png", 16, 16, [](int x, int y) {
    return x < 8 && y < 8 ? ccc4(255, 255, 255, 255) : ccc4(0, 0, 0, 0);
  });
  return render_test::writeText(
      "rebuild-font.fnt",
      "info face=\"Rebuild\" size=8 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\n"
      "common lineHeight=8 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
      "page id=0 file=\"rebuild-font.png\"\n"
      "chars count=1\n"
      "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n");
}

class ContextRebuildTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_HARNESS(harness); }

  PixelHarness harness{kSize, kSize};
  // Declared after the harness, so it is destroyed first. Each test gets a new one, which is why
  // hookCalls can be compared with absolute numbers.
  RebuildApp app;
};

// Draws the owner's picture into the render texture (again after a rebuild).
void paintTarget(CCRenderTexture* target) {
  // The painter belongs to no scene and is visited by hand. Two bands of different colours make a
  // picture that comes back upside down differ from the first one.
  CCNode* painter = CallbackNode::create([](CCNode*) {
    ccDrawSolidRect(CCPointZero, CCPoint(16, 8), ccc4f(1, 0, 1, 1));
    ccDrawSolidRect(CCPoint(0, 8), CCPoint(16, 16), ccc4f(0, 1, 1, 1));
  });
  target->beginWithClear(0, 0, 0, 0);
  painter->visit();
  target->end();
}

}  // namespace

// Fills a scene with objects that keep their GL data in different ways, takes a frame, forces the
// loss and expects the same objects to draw the same pixels. The last part checks that a program
// left lost does no harm to the new context.
TEST_F(ContextRebuildTest, SceneRendersTheSameAfterAForcedTeardown) {
  harness.drawFrame(0.0);  // the scene runs from here on
  CCScene* scene = harness.scene();

  // A sprite from a file (reloaded from it) and one from memory (kept pixels).
  const std::string checker = render_test::writePng("rebuild-checker.png", 8, 8, [](int x, int y) {
    return ((x / 4) + (y / 4)) % 2 ? ccc4(255, 200, 0, 255) : ccc4(0, 80, 255, 255);
  });
  CCTexture2D* fileTexture = CCTextureCache::sharedTextureCache()->addImage(checker.c_str());
  ASSERT_NE(fileTexture, nullptr);
  fileTexture->setAliasTexParameters();  // must survive the rebuild
  CCSprite* fileSprite = CCSprite::createWithTexture(fileTexture);
  // Enlarging the 8 by 8 checker to 24 by 24 makes the filter visible: if the aliased setting were
  // lost, the blurred edges would change the frame.
  fileSprite->setScale(3.0f);
  fileSprite->setPosition(CCPoint(16, 112));
  scene->addChild(fileSprite);

  std::vector<unsigned char> gradient(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i) {
    // Red grows with the column and green with the row: i = 53 is column 5, row 3, giving red 80
    // and green 48. The largest value is 15 * 16 = 240, which fits a byte.
    gradient[i * 4 + 0] = static_cast<unsigned char>((i % 16) * 16);
    gradient[i * 4 + 1] = static_cast<unsigned char>((i / 16) * 16);
    gradient[i * 4 + 2] = 90;
    gradient[i * 4 + 3] = 255;
  }
  auto* memoryTexture = new CCTexture2D();
  ASSERT_TRUE(memoryTexture->initWithData(gradient.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSize(16, 16)));
  memoryTexture->autorelease();
  CCSprite* memorySprite = CCSprite::createWithTexture(memoryTexture);
  memorySprite->setPosition(CCPoint(48, 112));
  scene->addChild(memorySprite);

  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(fileTexture);
  for (int i = 0; i < 3; ++i) {
    CCSprite* child = CCSprite::createWithTexture(fileTexture);
    // The children sit at x 72, 84 and 96, turned by 0, 30 and 60 degrees, so each has its own
    // vertices to restore.
    child->setPosition(CCPoint(72.0f + 12.0f * static_cast<float>(i), 112.0f));
    child->setRotation(30.0f * static_cast<float>(i));
    batch->addChild(child);
  }
  scene->addChild(batch);

  CCLabelTTF* ttf = CCLabelTTF::create("Rebuild", "Helvetica", 16);
  ASSERT_NE(ttf, nullptr);
  ttf->setPosition(CCPoint(40, 80));
  scene->addChild(ttf);
  CCLabelBMFont* bitmap = CCLabelBMFont::create("AAA", writeFont().c_str());
  ASSERT_NE(bitmap, nullptr);
  bitmap->setPosition(CCPoint(100, 80));
  scene->addChild(bitmap);

  CCParticleSystem::setRandomSeed(77);
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::createWithTotalParticles(40);
  emitter->setEmissionRate(40.0f);
  emitter->setLife(5.0f);
  emitter->setSpeed(10.0f);
  emitter->setAngleVar(180.0f);
  emitter->setStartSize(6.0f);
  emitter->setStartColor(ccc4f(0.2f, 1.0f, 0.4f, 1.0f));
  emitter->setEndColor(ccc4f(0.2f, 1.0f, 0.4f, 1.0f));
  emitter->setPosition(CCPoint(32, 32));
  // One second at 40 particles a second roughly fills the emitter, and a life of 5 seconds
  // outlasts it. The frames compared later advance by zero seconds, so the particles stay where
  // they are.
  emitter->preWarm(1.0f);
  scene->addChild(emitter);

  CCRenderTexture* target = CCRenderTexture::create(16, 16);
  ASSERT_NE(target, nullptr);
  paintTarget(target);
  target->setPosition(CCPoint(80, 32));
  target->setScale(2.0f);
  scene->addChild(target);

  // The engine's programs are built when first used; build them now, ahead
  // of the game's, so both contexts hand out names in the same order.
  for (const char* key : {kCCShader_PositionTextureColor, kCCShader_PositionTexture, kCCShader_PositionTexture_uColor,
                          kCCShader_Position_uColor, kCCShader_PositionColor}) {
    ASSERT_TRUE(CCShaderCache::sharedShaderCache()->programForKey(key)->isLinked()) << key;
  }
  auto* gameProgram = new CCGLProgram();
  ASSERT_TRUE(compileGameProgram(gameProgram));
  app.gameProgram = gameProgram;
  app.watchedTexture = fileTexture;
  CCNode* gameDrawing = CallbackNode::create([gameProgram](CCNode*) {
    // A program that failed to rebuild draws nothing, which then shows up as a difference in the
    // pixels.
    if (!gameProgram->isLinked()) return;
    gameProgram->use();
    gameProgram->setUniformsForBuiltins();
    // The location is looked up at each draw because linking again may assign another one.
    gameProgram->setUniformLocationWith4f(gameProgram->getUniformLocationForName("u_tint"), 0.9f, 0.1f, 0.1f, 1.0f);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    const GLfloat square[] = {104, 4, 124, 4, 124, 24, 104, 24};
    // The vertices come from client memory. With a buffer still bound, GL would read the pointer
    // below as an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, square);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  });
  scene->addChild(gameDrawing);

  // A second program the game leaves lost.
  auto* lostProgram = new CCGLProgram();
  // The app is never told of this program, so the hook does not recompile it.
  ASSERT_TRUE(compileGameProgram(lostProgram));
  // The number is saved now because the object no longer has it after the loss, and the search
  // further down needs it.
  const GLuint lostName = lostProgram->getProgram();

  harness.drawFrame(0.0);
  // Kept as a separate image, since the harness draws another frame before the two are compared.
  const testing_support::RgbaImage before = harness.frame();
  CCGLProgram* builtinBefore = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
  CCTexture2D* ttfTextureBefore = ttf->getTexture();
  CCTexture2D* targetTextureBefore = target->getTexture();
  const unsigned int generationBefore = CCDirector::sharedDirector()->getGLContextGeneration();

  std::string error;
  // The rebuild and the application hook are finished when this returns, so the checks can follow
  // directly.
  ASSERT_TRUE(HeadlessGLContext::forceContextLoss(&error)) << error;

  EXPECT_EQ(app.hookCalls, 1);
  EXPECT_EQ(CCDirector::sharedDirector()->getGLContextGeneration(), generationBefore + 1);
  // The hook already sees the new generation, so the counter goes up before the application is
  // called.
  EXPECT_EQ(app.generationAtHook, generationBefore + 1);
  EXPECT_TRUE(app.builtinLinkedAtHook);
  EXPECT_NE(app.textureNameAtHook, 0u);
  // A stale name would also be non-zero, so GL itself is asked whether the name is a texture in
  // the current context.
  EXPECT_TRUE(glIsTexture(app.textureNameAtHook));
  EXPECT_TRUE(app.gameProgramRebuilt);
  EXPECT_FALSE(lostProgram->isLinked());

  // Same objects, new names.
  EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor), builtinBefore);
  EXPECT_TRUE(builtinBefore->isLinked());
  EXPECT_EQ(fileSprite->getTexture(), fileTexture);
  // Loading the same path again must find the cached texture, not make a second one beside it.
  EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(checker.c_str()), fileTexture);
  EXPECT_EQ(ttf->getTexture(), ttfTextureBefore);
  EXPECT_EQ(target->getTexture(), targetTextureBefore);
  EXPECT_NE(target->getFramebufferName(), 0u);

  // The render texture comes back cleared; its owner redraws it.
  CCImage* cleared = target->newCCImage();
  ASSERT_NE(cleared, nullptr);
  bool allClear = true;
  for (unsigned char byte : cleared->pixels()) allClear = allClear && byte == 0;
  cleared->release();
  EXPECT_TRUE(allClear);
  // Without this the target would stay transparent and the comparison below would fail at its
  // place in the scene.
  paintTarget(target);
  harness.drawFrame(0.0);
  const testing_support::ImageDiff diff = testing_support::compareImages(harness.frame(), before);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0) << "max channel delta " << diff.maxChannelDelta;
  // Both frames are written out only when they differ, so that a failure can be looked at.
  if (diff.differingPixels != 0) {
    harness.saveFrame("context-rebuild-after.png");
    testing_support::savePng(before, "context-rebuild-before.png");
  }

  // The lost program's old name now belongs to a new object of this context;
  // resetting the lost program must leave it alone.
  std::vector<GLuint> made;
  GLuint reused = 0;
  // Creates programs until GL hands out the lost program's old number, and gives up after 200.
  // Every name is kept in made so that all can be deleted afterwards.
  for (int i = 0; i < 200 && !reused; ++i) {
    const GLuint name = glCreateProgram();
    made.push_back(name);
    if (name == lostName) reused = name;
  }
  // Without a program under the old number, the check after the reset would prove nothing.
  ASSERT_NE(reused, 0u) << "the new context never handed out name " << lostName;
  // If the reset still passed its old number to glDeleteProgram, it would delete the unrelated
  // program just created, and glIsProgram would then return false.
  lostProgram->reset();
  EXPECT_TRUE(glIsProgram(reused));
  for (GLuint name : made) glDeleteProgram(name);

  lostProgram->release();
  // The callback in gameDrawing holds this pointer without owning it, so no frame may be drawn
  // after this. The app outlives the test body, so its pointer is cleared as well.
  gameProgram->release();
  app.gameProgram = nullptr;
}

TEST_F(ContextRebuildTest, GenerationCountsEveryRebuildAndTheHookRunsOncePerRebuild) {
  harness.drawFrame(0.0);
  // The generation is compared with this starting value, while hookCalls starts from zero with the
  // new app.
  const unsigned int start = CCDirector::sharedDirector()->getGLContextGeneration();
  for (int i = 1; i <= 2; ++i) {
    // No game program is set in this test, so the hook only records and counts.
    ASSERT_TRUE(HeadlessGLContext::forceContextLoss());
    EXPECT_EQ(app.hookCalls, i);
    EXPECT_EQ(CCDirector::sharedDirector()->getGLContextGeneration(), start + static_cast<unsigned int>(i));
  }
  // Drawing still works in the latest context.
  CCSprite* sprite = CCSprite::createWithTexture(CCTextureCache::sharedTextureCache()->addImage(
      render_test::writePng("rebuild-red.png", 4, 4, [](int, int) { return ccc4(255, 0, 0, 255); }).c_str()));
  // The 4 by 4 image becomes a 32 by 32 square covering 48 to 80 on both axes, so the pixel read
  // at (64, 64) lies well inside it.
  sprite->setScale(8.0f);
  sprite->setPosition(CCPoint(64, 64));
  harness.scene()->addChild(sprite);
  harness.drawFrame(0.0);
  EXPECT_TRUE(colorNear(harness.pixelAt(64, 64), ccc4(255, 0, 0, 255)));
}
