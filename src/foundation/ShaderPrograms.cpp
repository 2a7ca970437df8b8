/*
 * Creates the game's shader programs from a table and queues the work that makes them usable.
 * Registering a program puts it in the holder and the shader cache straight away, still
 * uncompiled, and appends a compile task followed by a link task. The compile task loads both
 * source files and binds the attributes; the link task then links and looks up the uniforms. Both
 * tasks hold the program by plain pointer, so the holder's reference must outlive them, and both
 * can be run again on the same program.
 */
#include "foundation/ShaderPrograms.h"

#include "cocos2d.h"

using namespace cocos2d;

ShaderCompileTask::ShaderCompileTask(CCGLProgram* program, std::string vertexFile, std::string fragmentFile)
    : program(program), fragmentFile(std::move(fragmentFile)), vertexFile(std::move(vertexFile)) {}

ShaderCompileTask::~ShaderCompileTask() = default;

// Takes effect only when run() next executes, as the names are merely stored here.
void ShaderCompileTask::addAttribute(const std::string& name, unsigned int index) {
  attributes.emplace_back(name, index);
}

void ShaderCompileTask::run() {
  // After a context loss the old shader objects belong to a dead context.
  if (compiledOnce) program->reset();
  if (!program->initWithVertexShaderFilename(vertexFile.c_str(), fragmentFile.c_str()))
    CCLogError("Shader program %s: %s or %s does not compile", key.c_str(), vertexFile.c_str(), fragmentFile.c_str());
  program->setLoadedFromFiles(true);
  // OpenGL applies attribute bindings at the next link, so they have to be made here, before the
  // link task runs.
  for (const auto& [name, index] : attributes) program->addAttribute(name.c_str(), index);
  // Set even when compiling failed, so that a later run resets the program before trying again.
  compiledOnce = true;
}

ShaderLinkTask::~ShaderLinkTask() = default;

void ShaderLinkTask::run() {
  if (!program->link()) CCLogError("Shader program %s does not link", key.c_str());
  // Uniform locations exist only in a linked program, so this has to follow link().
  program->updateUniforms();
}

ShaderLinkTask* registerShader(std::vector<CCGLProgram*>& holder, const char* key, const char* vertexFile,
                               const char* fragmentFile) {
  auto* program = new CCGLProgram();  // the holder keeps this reference
  holder.push_back(program);
  auto* compile = new ShaderCompileTask(program, vertexFile, fragmentFile);
  compile->key = key;
  // Slots 0 and 2 are the engine's own indices for position and texture coordinates; slot 1, its
  // colour, is left unbound.
  compile->addAttribute(kCCAttributeNamePosition, 0);
  compile->addAttribute(kCCAttributeNameTexCoord, 2);
  shaderTaskList.push_back(compile);
  auto* link = new ShaderLinkTask(program);
  link->key = key;
  // Queued after the compile task because linking needs the compiled shaders and the bound
  // attributes.
  shaderTaskList.push_back(link);
  // Code can fetch the program by key from here on, but it cannot draw until both tasks have run.
  CCShaderCache::sharedShaderCache()->addProgram(program, key);
  return link;
}

const std::vector<ShaderProgramSpec>& shaderProgramSpecs() {
  // Built once on the first call, so the returned reference stays valid. The order of the rows is
  // the order in which programs are registered and their tasks queued. Several rows share a source
  // file, so an edit to one shader can change more than one program.
  static const std::vector<ShaderProgramSpec> specs = {
      {"terrain_shader", "shaders/terrain.vsh", "shaders/terrain.fsh", {"u_terrainBottom"}},
      {"terrain_electric_shader", "shaders/terrain_electric.vsh", "shaders/terrain_electric.fsh",
       {"u_params", "u_terrainBottom"}},
      {"terrain_night_shader", "shaders/terrain_night.vsh", "shaders/terrain_night.fsh",
       {"u_terrainBottom", "u_lightPos", "u_lightAngle"}},
      {"terrain_surface_shader", "shaders/terrain_surface.vsh", "shaders/terrain_surface.fsh",
       {"u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_surface_black_shader", "shaders/terrain_surface.vsh", "shaders/terrain_surface_black.fsh",
       {"u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_json_shader", "shaders/terrain_json.vsh", "shaders/terrain_color.fsh", {"u_terrainBottom", "u_color"}},
      {"terrain_json_top_shader", "shaders/terrain_json_top.vsh", "shaders/terrain_color.fsh",
       {"u_terrainBottom", "u_color"}},
      {"terrain_json_black_shader", "shaders/terrain_json.vsh", "shaders/terrain_surface_black.fsh",
       {"u_terrainBottom"}},
      {"terrain_json_top_black_shader", "shaders/terrain_json_top.vsh", "shaders/terrain_surface_black.fsh",
       {"u_terrainBottom"}},
      {"terrain_night_surface_shader", "shaders/terrain_night_surface.vsh", "shaders/terrain_night_surface.fsh",
       {"u_lightPos", "u_lightAngle", "u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_top_surface_shader", "shaders/terrain_top_surface.vsh", "shaders/terrain_top_surface.fsh",
       {"u_textureScale", "u_heightOffset"}},
      {"terrain_shader_top", "shaders/terrain_top.vsh", "shaders/terrain_top.fsh", {"u_terrainBottom"}},
      {"sky_gradient", "shaders/sky.vsh", "shaders/sky.fsh", {"u_color"}},
      {"chaintrack_shader", "shaders/chaintrack.vsh", "shaders/chaintrack.fsh", {"u_params"}},
      {"pit_shader", "shaders/pit.vsh", "shaders/pit.fsh", {"t", "t2"}},
      {"hovercraft_skirt_shader", "shaders/hovercraftskirt.vsh", "shaders/hovercraftskirt.fsh", {"u_param"}},
      {"curved_sprite_shader", "shaders/curvedsprite.vsh", "shaders/curvedsprite.fsh", {"u_color"}},
      {"postproc_glow_shader", "shaders/postprocess_glow.vsh", "shaders/postprocess_glow.fsh", {"u_params"}},
      {"postproc_edgeglow_shader", "shaders/postprocess_edgeglow.vsh", "shaders/postprocess_edgeglow.fsh",
       {"u_params"}},
      {"postproc_pixelate_shader", "shaders/postprocess_pixelate.vsh", "shaders/postprocess_pixelate.fsh",
       {"u_params"}},
  };
  return specs;
}

namespace {
// The uniform names are added after registration, which is in time because the link task is only
// queued, not run.
ShaderLinkTask* registerSpec(std::vector<CCGLProgram*>& holder, const ShaderProgramSpec& spec) {
  ShaderLinkTask* link = registerShader(holder, spec.key, spec.vertexFile, spec.fragmentFile);
  for (const char* uniform : spec.uniforms) link->addUniform(uniform);
  return link;
}
}  // namespace

// The returned link tasks can be dropped, since the task list holds them. The 20 rows queue 40
// tasks, compile and link in turn.
void registerGameShaders(std::vector<CCGLProgram*>& holder) {
  for (const ShaderProgramSpec& spec : shaderProgramSpecs()) registerSpec(holder, spec);
}

ShaderLinkTask* registerGameShader(std::vector<CCGLProgram*>& holder, const std::string& key) {
  // The comparison is by text, not by pointer. Each call that matches creates a new program and
  // two more tasks, even for a key registered before.
  for (const ShaderProgramSpec& spec : shaderProgramSpecs())
    if (key == spec.key) return registerSpec(holder, spec);
  return nullptr;
}
