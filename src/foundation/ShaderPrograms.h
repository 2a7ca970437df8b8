#pragma once
// The game's own shader programs: each is put into the engine's shader cache
// under its key at registration and compiled and linked later by two tasks
// of the shared shader task list (the loading screen runs them; a rebuild of
// the GL context runs them again).
#include <string>
#include <utility>
#include <vector>

#include "foundation/LoadTask.h"

namespace cocos2d {
class CCGLProgram;
}

class ShaderCompileTask : public LoadTask {
 public:
  ShaderCompileTask(cocos2d::CCGLProgram* program, std::string vertexFile, std::string fragmentFile);
  ~ShaderCompileTask() override;
  void run() override;
  void addAttribute(const std::string& name, unsigned int index);

  cocos2d::CCGLProgram* program;  // not owned
  std::vector<std::pair<std::string, unsigned int>> attributes;
  std::string fragmentFile;
  std::string vertexFile;
  bool compiledOnce = false;
  std::string key;  // for the log line of a failure
};

class ShaderLinkTask : public LoadTask {
 public:
  explicit ShaderLinkTask(cocos2d::CCGLProgram* program) : program(program) {}
  ~ShaderLinkTask() override;
  void run() override;
  virtual void addUniform(const std::string& name) { uniforms.push_back(name); }

  cocos2d::CCGLProgram* program;  // not owned
  std::vector<std::string> uniforms;
  std::string key;
};

// Creates the program (kept in `holder`), queues its compile and link tasks
// and adds it to the shader cache under `key` at once.
ShaderLinkTask* registerShader(std::vector<cocos2d::CCGLProgram*>& holder, const char* key, const char* vertexFile,
                               const char* fragmentFile);

struct ShaderProgramSpec {
  const char* key;
  const char* vertexFile;
  const char* fragmentFile;
  std::vector<const char*> uniforms;
};
// The 20 programs in registration order.
const std::vector<ShaderProgramSpec>& shaderProgramSpecs();

// Registers all of them (start-up).
void registerGameShaders(std::vector<cocos2d::CCGLProgram*>& holder);
// Registers the one program of that key (tools and tests); null for a key
// that is not among them.
ShaderLinkTask* registerGameShader(std::vector<cocos2d::CCGLProgram*>& holder, const std::string& key);
