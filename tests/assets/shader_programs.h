/*
 * Holds the one table from which both shader tests draw their cases, so a row added here is both
 * checked as text and built on a driver. Each row pairs a vertex and a fragment file, named
 * relative to the shaders folder, with the uniforms that must be declared in the sources and
 * active after linking.
 */
#pragma once
// The game's shader programs: key, sources and the uniforms their users set.
#include <ostream>
#include <vector>

namespace asset_test {

// The pointers are not owned; the table fills them with string literals, which live as long as the
// program.
struct ShaderProgram {
  const char* key;
  const char* vertex;
  const char* fragment;
  std::vector<const char*> uniforms;
};

// GoogleTest finds this by argument-dependent lookup and prints the key for a parameter instead of
// its raw bytes.
inline void PrintTo(const ShaderProgram& program, std::ostream* out) { *out << program.key; }

// The suites ask for the table while static objects are being initialised; a function-local static
// is built on that first call, whatever the order of the source files.
inline const std::vector<ShaderProgram>& shaderPrograms() {
  // Rows may share files: terrain_surface_black.fsh serves three programs, each with its own
  // vertex file.
  static const std::vector<ShaderProgram> programs = {
      {"terrain_shader", "terrain.vsh", "terrain.fsh", {"u_terrainBottom"}},
      {"terrain_electric_shader", "terrain_electric.vsh", "terrain_electric.fsh", {"u_params", "u_terrainBottom"}},
      {"terrain_night_shader", "terrain_night.vsh", "terrain_night.fsh",
       {"u_terrainBottom", "u_lightPos", "u_lightAngle"}},
      {"terrain_surface_shader", "terrain_surface.vsh", "terrain_surface.fsh",
       {"u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_surface_black_shader", "terrain_surface.vsh", "terrain_surface_black.fsh",
       {"u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_json_shader", "terrain_json.vsh", "terrain_color.fsh", {"u_terrainBottom", "u_color"}},
      {"terrain_json_top_shader", "terrain_json_top.vsh", "terrain_color.fsh", {"u_terrainBottom", "u_color"}},
      {"terrain_json_black_shader", "terrain_json.vsh", "terrain_surface_black.fsh", {"u_terrainBottom"}},
      {"terrain_json_top_black_shader", "terrain_json_top.vsh", "terrain_surface_black.fsh", {"u_terrainBottom"}},
      {"terrain_night_surface_shader", "terrain_night_surface.vsh", "terrain_night_surface.fsh",
       {"u_lightPos", "u_lightAngle", "u_textureScale", "u_heightOffset", "u_textureWidthScale"}},
      {"terrain_top_surface_shader", "terrain_top_surface.vsh", "terrain_top_surface.fsh",
       {"u_textureScale", "u_heightOffset"}},
      {"terrain_shader_top", "terrain_top.vsh", "terrain_top.fsh", {"u_terrainBottom"}},
      {"sky_gradient", "sky.vsh", "sky.fsh", {"u_color"}},
      {"chaintrack_shader", "chaintrack.vsh", "chaintrack.fsh", {"u_params"}},
      {"pit_shader", "pit.vsh", "pit.fsh", {"t", "t2"}},
      {"hovercraft_skirt_shader", "hovercraftskirt.vsh", "hovercraftskirt.fsh", {"u_param"}},
      {"curved_sprite_shader", "curvedsprite.vsh", "curvedsprite.fsh", {"u_color"}},
      {"postproc_glow_shader", "postprocess_glow.vsh", "postprocess_glow.fsh", {"u_params"}},
      {"postproc_edgeglow_shader", "postprocess_edgeglow.vsh", "postprocess_edgeglow.fsh", {"u_params"}},
      {"postproc_pixelate_shader", "postprocess_pixelate.vsh", "postprocess_pixelate.fsh", {"u_params"}},
  };
  return programs;
}

}  // namespace asset_test
