#pragma once
// A decoded picture in memory: 8-bit RGBA rows, row 0 at the top.
// PNG colour is premultiplied by alpha on load, as the renderer blends
// premultiplied; JPEG has no alpha, so the two agree.
#include <string>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCImage : public CCObject {
 public:
  enum EImageFormat {
    kFmtJpg = 0,
    kFmtPng,
    kFmtRawData,
    kFmtUnKnown,
  };

  CCImage() = default;

  // Reads and decodes a file (resolved through CCFileUtils); false, with one
  // log line naming the path, when it cannot be read or decoded.
  bool initWithImageFile(const char* path, EImageFormat format = kFmtUnKnown);
  // Decodes PNG or JPEG bytes, or takes raw RGBA8 rows (kFmtRawData, with
  // width and height; taken as already premultiplied).
  bool initWithImageData(const void* data, int dataLen, EImageFormat format = kFmtUnKnown, int width = 0,
                         int height = 0, int bitsPerComponent = 8);

  unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
  const std::vector<unsigned char>& pixels() const { return m_data; }
  int getDataLen() const { return static_cast<int>(m_data.size()); }
  unsigned short getWidth() const { return m_width; }
  unsigned short getHeight() const { return m_height; }
  bool hasAlpha() const { return m_hasAlpha; }
  bool isPremultipliedAlpha() const { return m_premultiplied; }
  int getBitsPerComponent() const { return 8; }

  // Writes PNG or JPEG (chosen by the ".png" / ".jpg" / ".jpeg" extension)
  // atomically; false on any failure, leaving no partial file.
  bool saveToFile(const char* path, bool isToRGB = true);

  // Encoders of premultiplied RGBA rows. PNG output is straight alpha (the
  // decoder premultiplies again); JPEG drops alpha. Quality 1..100.
  static bool encodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out);
  static bool encodeJpeg(const unsigned char* rgba, int width, int height, int quality,
                         std::vector<unsigned char>& out);

 private:
  std::vector<unsigned char> m_data;
  unsigned short m_width = 0;
  unsigned short m_height = 0;
  bool m_hasAlpha = false;
  bool m_premultiplied = false;
};

}  // namespace cocos2d
