/*
 * Decodes one kind of PNG from memory through libpng, 8-bit RGBA without interlacing, either whole
 * into a DecodedImage or strip by strip into a sink. Other kinds are answered with NotRgba8, so
 * the caller can turn to another decoder. Both entry points make a PngReader, read the header, and
 * go on to the rows only if it fits. libpng reports errors by jumping, and the jumps are caught in
 * readHeader and readRows and come out as Failed.
 */
#include "textures/PngRgbaDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace cocos2d::detail {

namespace {

constexpr png_uint_32 kLargestSide = 0xffff;  // what a CCImage can hold
// Deflate packs at most about 1032 bytes into one: a header naming a picture
// larger than that allows is not believed (no buffer is made for it).
constexpr size_t kMostInflation = 1100;
// A strip stays in the cache while it is premultiplied and uploaded.
constexpr size_t kStripBytes = 128 * 1024;

struct MemoryReader {
  const unsigned char* bytes;
  size_t length;
  size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // offset stays within length, so the subtraction cannot wrap. With 10 bytes left, a request for
  // 20 ends in png_error, which jumps away and does not return.
  if (count > reader->length - reader->offset) png_error(png, "the file ends early");
  std::memcpy(out, reader->bytes + reader->offset, count);
  reader->offset += count;
}

// Without a handler of its own, libpng would print its warnings.
void quietWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool rgba8 = false;
};

// What libpng may jump out of stays in plain C types: no destructor is
// skipped by the jump. Both return false when libpng gave up.
bool readHeader(png_structp png, png_infop info, MemoryReader* reader, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reader, readFromMemory);
  // Checksums are not checked, as before: a picture that decoded keeps decoding.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &header->width, &header->height, &depth, &colourType, &interlace, nullptr, nullptr);
  // True only if the size limits hold as well, so later code can size its buffers from the header.
  // For the last test, 4096x4096 is 67108864 bytes, so the file must have at least 61008.
  header->rgba8 = depth == 8 && colourType == PNG_COLOR_TYPE_RGBA && interlace == PNG_INTERLACE_NONE &&
                  !png_get_valid(png, info, PNG_INFO_tRNS) && header->width > 0 && header->height > 0 &&
                  header->width <= kLargestSide && header->height <= kLargestSide &&
                  static_cast<size_t>(header->width) * 4 * header->height / kMostInflation <= reader->length;
  return true;
}

// Row `row` goes to rowAt(row); after each, rowDone(row) may hand rows on.
struct RowTarget {
  // The answer must have room for a full row of width times 4 bytes.
  unsigned char* (*rowAt)(void* context, png_uint_32 row);
  void (*rowDone)(void* context, png_uint_32 row);
  void* context;
};

bool readRows(png_structp png, png_uint_32 height, const RowTarget* target) {
  // Set again here because the jump point made in readHeader ended when that function returned.
  // Rows handed on before a failure are not taken back.
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 row = 0; row < height; ++row) {
    png_read_row(png, target->rowAt(target->context, row), nullptr);
    target->rowDone(target->context, row);
  }
  // Stops after the last row without png_read_end, so chunks behind the pixels are not read.
  return true;
}

// Owns the libpng structures for one pass over the data. header() comes first and must answer
// Decoded before rows() is called, since libpng reads forward only.
class PngReader {
 public:
  PngReader(const unsigned char* bytes, size_t length) : m_reader{bytes, length, 0} {
    // Only looks at the signature; the reader still starts at offset 0, because libpng reads those
    // 8 bytes itself. Data that fails leaves m_png null, which header() answers with NotRgba8.
    if (!bytes || length < 8 || png_sig_cmp(bytes, 0, 8) != 0) return;
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (m_png) m_info = png_create_info_struct(m_png);
  }
  ~PngReader() {
    if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // NotRgba8 or Failed when the rows should not be read here.
  PngRgbaResult header(Header& header, std::string& error) {
    if (!m_png || !m_info) return PngRgbaResult::NotRgba8;
    if (!readHeader(m_png, m_info, &m_reader, &header)) {
      error = "damaged PNG header";
      return PngRgbaResult::Failed;
    }
    return header.rgba8 ? PngRgbaResult::Decoded : PngRgbaResult::NotRgba8;
  }

  PngRgbaResult rows(png_uint_32 height, const RowTarget& target, std::string& error) {
    if (readRows(m_png, height, &target)) return PngRgbaResult::Decoded;
    error = "damaged PNG data";
    return PngRgbaResult::Failed;
  }

 private:
  MemoryReader m_reader;
  png_structp m_png = nullptr;
  png_infop m_info = nullptr;
};

}  // namespace

// Unless the header fits, out is left untouched. Its size and alpha flag are set only once all
// rows are in.
PngRgbaResult decodeRgba8Png(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error) {
  PngReader reader(bytes, length);
  Header header;
  const PngRgbaResult kind = reader.header(header, error);
  if (kind != PngRgbaResult::Decoded) return kind;
  struct Whole {
    unsigned char* pixels;
    size_t rowBytes;
  } whole{nullptr, static_cast<size_t>(header.width) * 4};
  out.rgba.resize(whole.rowBytes * header.height);
  whole.pixels = out.rgba.data();
  const RowTarget target{
      [](void* context, png_uint_32 row) {
        auto* w = static_cast<Whole*>(context);
        return w->pixels + w->rowBytes * row;
      },
      [](void*, png_uint_32) {}, &whole};
  const PngRgbaResult result = reader.rows(header.height, target, error);
  if (result != PngRgbaResult::Decoded) {
    // Frees the half-filled buffer, so a failed decoding holds no memory.
    std::vector<unsigned char>().swap(out.rgba);
    return result;
  }
  out.width = static_cast<int>(header.width);
  out.height = static_cast<int>(header.height);
  out.hasAlpha = true;
  return result;
}

// Memory use stays at about one strip whatever the height. The sink must be done with the rows
// when strip returns, because the buffer is used again for the next ones.
PngRgbaResult streamRgba8Png(const unsigned char* bytes, size_t length, const PngStripSink& sink,
                             std::string& error) {
  PngReader reader(bytes, length);
  Header header;
  const PngRgbaResult kind = reader.header(header, error);
  if (kind != PngRgbaResult::Decoded) return kind;
  // A sink that refuses the size gets NotRgba8, with no row read.
  if (!sink.begin(static_cast<int>(header.width), static_cast<int>(header.height))) return PngRgbaResult::NotRgba8;
  struct Strips {
    const PngStripSink* sink;
    std::vector<unsigned char> buffer;
    size_t rowBytes;
    png_uint_32 rowsPerStrip;
    png_uint_32 height;
  } strips{&sink, {}, static_cast<size_t>(header.width) * 4, 1, header.height};
  // A picture 1000 wide has 4000-byte rows, so 32 fit in a strip. A row larger than a strip still
  // gets room for itself.
  strips.rowsPerStrip = static_cast<png_uint_32>(std::max<size_t>(1, kStripBytes / strips.rowBytes));
  strips.buffer.resize(strips.rowBytes * std::min(strips.rowsPerStrip, header.height));
  const RowTarget target{
      [](void* context, png_uint_32 row) {
        auto* s = static_cast<Strips*>(context);
        // The row's place within its strip: with 32 rows to a strip, row 70 goes to slot 6.
        return s->buffer.data() + s->rowBytes * (row % s->rowsPerStrip);
      },
      [](void* context, png_uint_32 row) {
        auto* s = static_cast<Strips*>(context);
        // Hands on a full strip, or the shorter last one: 70 rows at 32 a strip go out after rows
        // 31, 63 and 69, the last as 6 rows from row 64.
        if ((row + 1) % s->rowsPerStrip != 0 && row + 1 != s->height) return;
        const png_uint_32 first = row - row % s->rowsPerStrip;
        s->sink->strip(s->buffer.data(), static_cast<int>(first), static_cast<int>(row + 1 - first));
      },
      &strips};
  return reader.rows(header.height, target, error);
}

}  // namespace cocos2d::detail
