// BMFont descriptions (.fnt): any bytes give a font or a clean error, and a
// font answers glyph and kerning look-ups.
#include "FuzzSupport.h"
#include "labels/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto font = cocos2d::BMFontConfiguration::parse(fuzz::text(data, size), &error);
  if (!font) return 0;
  for (char32_t c : {U'A', U' ', U'\u00e9', U'\U0001F600', char32_t{0}}) {
    font->glyph(c);
    font->kerning(c, U'A');
  }
  return 0;
}
