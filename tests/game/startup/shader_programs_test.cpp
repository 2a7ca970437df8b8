// The game's shader programs: twenty keys in the cache at registration, a
// compile and a link task each in order, every program compiling and linking
// headless, a reset only on a second compile, and a forced context rebuild
// that runs the forty tasks again in order.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/ShaderPrograms.h"
#include "host/HeadlessHost.h"
#include "startup_support.h"

namespace {

using namespace cocos2d;
using startup_test::StartupTest;

// Takes the game's shaders from registration through compiling and linking to a rebuild after
// context loss. The fixture registers them once StartupTest has a headless GL context, which
// leaves unlinked programs in the cache and their tasks in shaderTaskList. Program i owns tasks 2i
// (compile) and 2i + 1 (link), and the tests index the list on that basis. Source text is read
// through the engine's file utilities and copied before the buffer is freed; a null buffer is read
// as an empty literal.
std::string readResource(const char* name) {
  unsigned long size = 0;
  unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &size);
  std::string text(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const unsigned char*>("")), size);
  delete[] data;
  return text;
}

class ShaderProgramsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // A skip in the base SetUp returns only from that function. It happens before app is created,
    // so going on would use a null pointer.
    if (IsSkipped()) return;
    registerGameShaders(app->shaderPrograms);
  }
  void runAll() {
    // List order matters: each link task needs the compile task just before it.
    for (LoadTask* task : shaderTaskList) task->run();
  }
};

TEST_F(ShaderProgramsTest, RegistrationFillsTheCacheAndTheTaskList) {
  ASSERT_EQ(shaderTaskList.size(), 40u);
  ASSERT_EQ(app->shaderPrograms.size(), 20u);
  for (std::size_t i = 0; i < shaderProgramSpecs().size(); ++i) {
    const ShaderProgramSpec& spec = shaderProgramSpecs()[i];
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(spec.key);
    EXPECT_EQ(program, app->shaderPrograms[i]) << spec.key;
    // The cast gives null for another task type, so the asserts below also catch a swapped pair.
    // For i = 3 the tasks are 6 and 7.
    auto* compile = dynamic_cast<ShaderCompileTask*>(shaderTaskList[2 * i]);
    auto* link = dynamic_cast<ShaderLinkTask*>(shaderTaskList[2 * i + 1]);
    ASSERT_NE(compile, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(compile->program, program);
    EXPECT_EQ(link->program, program);
    EXPECT_EQ(compile->vertexFile, spec.vertexFile);
    EXPECT_EQ(compile->fragmentFile, spec.fragmentFile);
    const std::vector<std::pair<std::string, unsigned>> bindings = {{"a_position", 0}, {"a_texCoord", 2}};
    EXPECT_EQ(compile->attributes, bindings);
    // Turned into strings so that text and order are compared, not pointers.
    EXPECT_EQ(link->uniforms, std::vector<std::string>(spec.uniforms.begin(), spec.uniforms.end()));
    EXPECT_FALSE(program->isLinked());  // in the cache before it is built
  }
}

TEST_F(ShaderProgramsTest, EveryProgramCompilesAndLinksAndDeclaresItsUniforms) {
  std::vector<std::string> log;
  // The sink writes to a local vector, so it is removed below before that vector goes out of
  // scope.
  CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  runAll();
  CCLogSetSink(nullptr);
  for (const ShaderProgramSpec& spec : shaderProgramSpecs()) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(spec.key);
    EXPECT_TRUE(program->isLinked()) << spec.key << ": " << program->vertexShaderLog()
                                     << program->fragmentShaderLog() << program->programLog();
    EXPECT_TRUE(program->isLoadedFromFiles());
  }
  for (const std::string& line : log) EXPECT_EQ(line.find("Shader program"), std::string::npos) << line;
}

TEST_F(ShaderProgramsTest, SourcesDeclareTheirAttributesAndUniforms) {
  for (const ShaderProgramSpec& spec : shaderProgramSpecs()) {
    const std::string vertex = readResource(spec.vertexFile);
    const std::string fragment = readResource(spec.fragmentFile);
    EXPECT_NE(vertex.find("a_position"), std::string::npos) << spec.vertexFile;
    for (const char* uniform : spec.uniforms) {
      // The second word is optional, to allow a precision qualifier: both "uniform vec4 name" and
      // "uniform lowp vec4 name" match. The closing word boundary stops a longer name with the
      // same beginning from counting.
      const std::regex declared(std::string("uniform\\s+\\w+\\s+\\w*\\s*") + uniform + "\\b");
      EXPECT_TRUE(std::regex_search(vertex, declared) || std::regex_search(fragment, declared))
          << spec.key << " does not declare " << uniform;
    }
  }
}

TEST_F(ShaderProgramsTest, OnlyASecondCompileResetsTheProgram) {
  // Tasks 0 and 1 are the compile and link of the first program.
  auto* compile = dynamic_cast<ShaderCompileTask*>(shaderTaskList[0]);
  EXPECT_FALSE(compile->compiledOnce);
  compile->run();
  shaderTaskList[1]->run();
  EXPECT_TRUE(compile->compiledOnce);
  const GLuint first = compile->program->getProgram();
  ASSERT_NE(first, 0u);
  compile->run();  // resets: the old program object is dropped
  EXPECT_FALSE(compile->program->isLinked());
  shaderTaskList[1]->run();
  EXPECT_TRUE(compile->program->isLinked());
}

// Records its turn, then runs the real task.
class RecordingTask : public LoadTask {
 public:
  RecordingTask(LoadTask* inner, int index, std::vector<int>& log) : inner(inner), index(index), log(log) {}
  // The wrapper takes the inner task's place in shaderTaskList, so it has to delete the task it
  // displaced.
  ~RecordingTask() override { delete inner; }
  void run() override {
    log.push_back(index);
    inner->run();
  }
  LoadTask* inner;
  int index;
  std::vector<int>& log;
};

TEST_F(ShaderProgramsTest, ForcedContextRebuildRunsTheFortyTasksAgainInOrder) {
  // Run before the wrapping, so these turns are not recorded and the rebuild meets compile tasks
  // that have already run once, the case that resets a program.
  runAll();
  std::vector<int> order;
  for (std::size_t i = 0; i < shaderTaskList.size(); ++i)
    shaderTaskList[i] = new RecordingTask(shaderTaskList[i], static_cast<int>(i), order);

  std::string error;
  if (!HeadlessGLContext::forceContextLoss(&error)) GTEST_SKIP() << "no context rebuild here: " << error;

  // Asserted first because the loop below indexes order up to 39.
  ASSERT_EQ(order.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(order[i], i);
  for (const ShaderProgramSpec& spec : shaderProgramSpecs())
    EXPECT_TRUE(CCShaderCache::sharedShaderCache()->programForKey(spec.key)->isLinked()) << spec.key;
}

}  // namespace
