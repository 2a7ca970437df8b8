#pragma once
// A small sprite sheet made by code: a trimmed frame and a rotated frame,
// written as PNG plus a plist in either key spelling.
#include <string>

#include "RenderTestSupport.h"

namespace sheet_fixture {

using namespace cocos2d;

inline const ccColor4B kRed{255, 0, 0, 255};
inline const ccColor4B kGreen{0, 255, 0, 255};
inline const ccColor4B kBlue{0, 0, 255, 255};
inline const ccColor4B kClear{0, 0, 0, 0};

// The sheet picture, 16 x 8:
//  - at (0,0), 4 x 2: the opaque part of "trimmed", an 8 x 8 picture whose
//    only opaque pixels are green, in its top-right 4 x 2 corner;
//  - at (8,0), 4 x 6: "turned", a 6 x 4 picture stored turned clockwise.
//    Upright it has a green top row, red left half and blue right half.
inline ccColor4B sheetPixel(int x, int y) {
  if (x < 4 && y < 2) return kGreen;
  if (x >= 8 && x < 12 && y < 6) {
    const int rx = x - 8;
    const int ry = y;
    // Upright pixel (ux, uy) sits at (3 - uy, ux) once turned clockwise.
    const int ux = ry;
    const int uy = 3 - rx;
    if (uy == 0) return kGreen;
    return ux < 3 ? kRed : kBlue;
  }
  return kClear;
}

enum class Spelling { Format2, Format3 };

inline std::string framesXml(Spelling spelling, const std::string& prefix) {
  const bool f2 = spelling == Spelling::Format2;
  const std::string rectKey = f2 ? "frame" : "textureRect";
  const std::string offsetKey = f2 ? "offset" : "spriteOffset";
  const std::string sourceKey = f2 ? "sourceSize" : "spriteSourceSize";
  const std::string rotatedKey = f2 ? "rotated" : "textureRotated";
  auto frame = [&](const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& source) {
    return "<key>" + prefix + name + "</key><dict>" + "<key>" + rectKey + "</key><string>" + rect + "</string>" +
           "<key>" + offsetKey + "</key><string>" + offset + "</string>" + "<key>" + rotatedKey + "</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>" + sourceKey + "</key><string>" + source + "</string>" +
           "</dict>";
  };
  // trimmed: centre of the opaque part (6, 1) from the top vs the picture's
  // (4, 4): offset (+2, +3) with y up.
  return frame("trimmed.png", "{{0,0},{4,2}}", "{2,3}", false, "{8,8}") +
         frame("turned.png", "{{8,0},{6,4}}", "{0,0}", true, "{6,4}");
}

inline std::string plistXml(Spelling spelling, const std::string& prefix, const std::string& textureFileName) {
  std::string metadata = "<key>metadata</key><dict><key>format</key><integer>" +
                         std::string(spelling == Spelling::Format2 ? "2" : "3") + "</integer>";
  if (!textureFileName.empty()) metadata += "<key>textureFileName</key><string>" + textureFileName + "</string>";
  metadata += "</dict>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
         framesXml(spelling, prefix) + "</dict>" + metadata + "</dict></plist>\n";
}

// Writes "<stem>.png" and "<stem>.plist" (texture found by the plist's name)
// and returns the plist path.
inline std::string writeSheet(const std::string& stem, Spelling spelling, const std::string& prefix) {
  render_test::writePng(stem + ".png", 16, 8, sheetPixel);
  return render_test::writeText(stem + ".plist", plistXml(spelling, prefix, ""));
}

}  // namespace sheet_fixture
