/*
 * Checks the release of resident code pages at three levels. Fixed text in the layout of a process
 * memory map is turned into address ranges, which needs no GL. Then real frames are drawn through
 * a PixelHarness, code pages are let go between them, and pixels are read back to show that
 * drawing still works. The Linux-only part reads the live map and loads a library, to compare the
 * address lookups with what the loader really holds.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstring>
#include <optional>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine_testing/ResidentCode.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/ccDriverCodePages.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using engine_testing::residentOwnCodeKiB;
using render_test::CallbackNode;

namespace {

// One row of a parsing table: maps is the input text, expected the ranges in the order of their
// lines, and what is printed when the row fails.
struct RangesCase {
  const char* what;
  const char* maps;
  // An empty list means that no line of maps qualifies.
  std::vector<ccCodeRange> expected;
};

}  // namespace

namespace cocos2d {
// It sits in the namespace of ccCodeRange so that argument-dependent lookup finds it when
// std::vector compares its elements inside EXPECT_EQ.
bool operator==(const ccCodeRange& a, const ccCodeRange& b) { return a.begin == b.begin && a.end == b.end; }
}  // namespace cocos2d

// A line counts when it is private, executable, not writable and its file name contains the given
// name. The range is the address column alone: the file offset 00100000 in the first row does not
// shift it. In the row with broken lines, "zz" is not a number and 7f0000030000-7f0000020000 ends
// before it begins, so both are skipped, while the last line still counts without a newline.
TEST(DriverCodePagesTest, OnlyTheLibrarysNeverWrittenCodeIsLetGo) {
  const std::vector<RangesCase> cases = {
      {"its code", "7f0000000000-7f0000400000 r-xp 00100000 fe:01 123 /usr/lib/libLLVM-15.so.1\n",
       {{0x7f0000000000, 0x7f0000400000}}},
      {"its read-only data and relocated tables keep their pages (written at load)",
       "7f0000400000-7f0000500000 r--p 00500000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
       "7f0000500000-7f0000510000 rw-p 00600000 fe:01 123 /usr/lib/libLLVM-15.so.1\n",
       {}},
      {"a mapping written to or shared is not a plain copy of the file",
       "7f0000000000-7f0000010000 rwxp 00000000 fe:01 123 /usr/lib/libLLVM-15.so.1\n"
       "7f0000010000-7f0000020000 r-xs 00000000 fe:01 123 /usr/lib/libLLVM-15.so.1\n",
       {}},
      {"other libraries and anonymous code (the generated code itself) stay",
       "7f0000000000-7f0000010000 r-xp 00000000 fe:01 77 /usr/lib/dri/swrast_dri.so\n"
       "7f0000010000-7f0000020000 r-xp 00000000 00:00 0 \n"
       "7f0000020000-7f0000030000 r-xp 00000000 00:00 0 [vdso]\n",
       {}},
      {"the name counts in the file name, not in a folder's",
       "7f0000000000-7f0000010000 r-xp 00000000 fe:01 9 /opt/libLLVM-tools/libother.so\n", {}},
      {"several pieces, one broken line between them",
       "7f0000000000-7f0000010000 r-xp 00000000 fe:01 1 /usr/lib/libLLVM.so\n"
       "zz-7f0000020000 r-xp 00000000 fe:01 1 /usr/lib/libLLVM.so\n"
       "7f0000030000-7f0000020000 r-xp 00000000 fe:01 1 /usr/lib/libLLVM.so\n"
       "7f0000040000-7f0000050000 r-xp 00040000 fe:01 1 /usr/lib/libLLVM.so",
       {{0x7f0000000000, 0x7f0000010000}, {0x7f0000040000, 0x7f0000050000}}},
      {"nothing to read", "", {}},
  };
  for (const RangesCase& c : cases) {
    EXPECT_EQ(ccCodeRangesOf(c.maps, "libLLVM"), c.expected) << c.what;
  }
}

// Without a name the other conditions still hold: private, executable, not writable and backed by
// a file path. Anonymous memory, bracketed kernel names and paths marked as deleted give no range.
TEST(DriverCodePagesTest, WithoutANameEveryFilesNeverWrittenCodeIsLetGo) {
  const std::vector<RangesCase> cases = {
      {"the program's and every library's code",
       "55d000000000-55d000100000 r-xp 00002000 fe:01 5 /opt/veltrax/bin/veltrax\n"
       "7f0000000000-7f0000010000 r-xp 00000000 fe:01 77 /usr/lib/dri/swrast_dri.so\n"
       "7f0000020000-7f0000030000 r-xp 00000000 fe:01 78 /usr/lib/libc.so.6\n",
       {{0x55d000000000, 0x55d000100000}, {0x7f0000000000, 0x7f0000010000}, {0x7f0000020000, 0x7f0000030000}}},
      {"data, written or shared mappings keep their pages",
       "7f0000400000-7f0000500000 r--p 00500000 fe:01 123 /usr/lib/libc.so.6\n"
       "7f0000500000-7f0000510000 rw-p 00600000 fe:01 123 /usr/lib/libc.so.6\n"
       "7f0000510000-7f0000520000 rwxp 00000000 fe:01 123 /usr/lib/libc.so.6\n"
       "7f0000520000-7f0000530000 r-xs 00000000 fe:01 123 /usr/lib/libc.so.6\n",
       {}},
      {"anonymous code (what the driver generated) and the kernel's pages stay",
       "7f0000010000-7f0000020000 r-xp 00000000 00:00 0 \n"
       "7f0000020000-7f0000030000 r-xp 00000000 00:00 0 [vdso]\n",
       {}},
      {"a file replaced on disk while mapped stays as it is",
       "7f0000000000-7f0000010000 r-xp 00000000 fe:01 9 /opt/veltrax/lib/libplatform.so (deleted)\n", {}},
  };
  for (const RangesCase& c : cases) {
    // The value-initialised name selects files of all names rather than none: the first row
    // expects three ranges from three different files.
    EXPECT_EQ(ccCodeRangesOf(c.maps, {}), c.expected) << c.what;
  }
}

// Code start-up ran once stays resident for good unless let go; once let go,
// everything still runs (what runs comes back from the file) and draws right.
TEST(DriverCodePagesTest, EveryLibrarysCodeCanGoAndStillRunsAndDraws) {
  PixelHarness harness{32, 32};
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.scene()->addChild(CallbackNode::create([](CCNode*) {
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(32, 32), ccc4f(0, 0, 1, 1));
  }));
  // The first frame runs the drawing code, so its pages are resident before they are measured.
  harness.drawFrame();
  const std::size_t before = residentOwnCodeKiB();
  // A zero reading would make the later "less than before" impossible to meet, so the test stops
  // here.
  ASSERT_GT(before, 0u);
  EXPECT_GT(ccReleaseLibraryCodePages(), 0u);
  const std::size_t after = residentOwnCodeKiB();
  // Code that runs after the release comes back at once, this test's own included, so the check
  // asks for fewer resident pages and not for none.
  EXPECT_LT(after, before) << "this program's code pages all stayed resident";

  harness.drawFrame();
  const ccColor4B drawn = harness.pixelAt(16, 16);
  EXPECT_EQ(drawn.b, 255);
  EXPECT_EQ(drawn.r, 0);
  ccReleaseLibraryCodePages();
  harness.drawFrame();
  EXPECT_EQ(harness.pixelAt(16, 16).b, 255) << "the same frame again, after a second release";
}

// The driver generates code for a drawing state it meets for the first time;
// with its generator's pages let go it must still do so, and draw right.
TEST(DriverCodePagesTest, NewDrawingStatesStillDrawAfterTheGeneratorsPagesWent) {
  PixelHarness harness{32, 32};
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.scene()->addChild(CallbackNode::create([](CCNode*) {
    // Red covers columns 0 to 15, leaving the right half free for the additive rectangle below.
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(16, 32), ccc4f(1, 0, 0, 1));
  }));
  harness.drawFrame();
  // glGetString may return null, so the pointer is tested before the search.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool softwareDriver = renderer && std::strstr(renderer, "llvmpipe");
  const std::size_t released = ccReleaseDriverCodePages();
  // Other drivers need not have a code generator mapped, so a release of nothing is accepted from
  // them.
  if (softwareDriver) {
    EXPECT_GT(released, 0u) << "the software driver's code generator is mapped";
  }

  // Additive blending of a half-bright colour: a state not drawn before.
  harness.scene()->addChild(CallbackNode::create([](CCNode*) {
    ccGLBlendFunc(GL_ONE, GL_ONE);
    ccDrawSolidRect(CCPoint(8, 0), CCPoint(24, 32), ccc4f(0, 0.5f, 0, 0.5f));
    // The blend function is context state that outlives this callback, so it is put back for
    // whatever draws next.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }));
  harness.drawFrame();
  // Column 12 lies in both rectangles, column 20 in the additive one alone. Half green is 0.5 *
  // 255 = 127.5, which may round either way, hence the tolerance of 1. Red stays 255 where they
  // overlap because the second colour adds no red.
  const ccColor4B both = harness.pixelAt(12, 10);
  const ccColor4B added = harness.pixelAt(20, 10);
  EXPECT_EQ(both.r, 255);
  EXPECT_NEAR(both.g, 128, 1);
  EXPECT_EQ(added.r, 0);
  EXPECT_NEAR(added.g, 128, 1);
  ccReleaseDriverCodePages();
  harness.drawFrame();
  EXPECT_EQ(harness.pixelAt(20, 10).r, added.r) << "the same frame again, after a second release";
  EXPECT_EQ(harness.pixelAt(20, 10).g, added.g);
}

#if defined(__linux__)
// The check that a library is still where its ranges were read agrees with
// the process's own map: every executable range of it is held, nothing else.
TEST(DriverCodePagesTest, ALibrarysMappedCodeIsKnownAsItsOwn) {
  std::ifstream file("/proc/self/maps");
  ASSERT_TRUE(file);
  // Files under /proc report no useful size, so the text is read through to its end.
  const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::vector<ccCodeRange> ranges = ccCodeRangesOf(maps, "libc.so");
  ASSERT_FALSE(ranges.empty()) << "the C library is mapped";
  for (const ccCodeRange& range : ranges) {
    EXPECT_TRUE(ccLibraryHoldsAddress(range.begin, "libc.so"));
    // The start and the middle are probed; the end of a range is exclusive and may belong to
    // another mapping.
    EXPECT_TRUE(ccLibraryHoldsAddress(range.begin + (range.end - range.begin) / 2, "libc.so"));
    EXPECT_FALSE(ccLibraryHoldsAddress(range.begin, "libLLVM")) << "another library's name";
  }
  // A local variable lives on the stack, which is mapped but belongs to no library.
  int onTheStack = 0;
  EXPECT_FALSE(ccLibraryHoldsAddress(reinterpret_cast<std::size_t>(&onTheStack), "libc.so"));
  EXPECT_FALSE(ccLibraryHoldsAddress(0, "libc.so"));
}

// The check kept across frames answers as a fresh one after a library is
// loaded and unloaded, and for another address.
TEST(DriverCodePagesTest, AKeptLibraryCheckSeesTheLibraryLoadedAndUnloaded) {
  constexpr const char* kFile = "libBrokenLocale.so.1";  // nothing else loads it
  // RTLD_NOLOAD gives a handle only for a library already loaded. In that case the dlclose below
  // could not unload it, and the test would prove nothing.
  if (dlopen(kFile, RTLD_NOW | RTLD_NOLOAD)) GTEST_SKIP() << kFile << " is loaded already";
  // The same object is asked before the load, after it and after the unload, so an answer kept too
  // long would show.
  ccLibraryAddressCheck check{"libBrokenLocale"};
  const std::optional<std::uint64_t> before = ccLoaderChanges();
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(ccLoaderChanges(), before) << "nothing loaded in between";
  EXPECT_FALSE(check.holds(0));

  void* library = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
  if (!library) GTEST_SKIP() << kFile << " is not installed";
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0);
  // The link_map belongs to the loader and goes with the library. The address is copied out as a
  // number, so it can still be asked about after dlclose.
  const auto inside = reinterpret_cast<std::size_t>(map->l_ld);  // its dynamic section, in a loaded segment
  const std::optional<std::uint64_t> loaded = ccLoaderChanges();
  EXPECT_NE(loaded, before);
  EXPECT_TRUE(check.holds(inside));
  // The repeated question must give the same answer while the loader has changed nothing; the
  // address 0 in between must not inherit it.
  EXPECT_TRUE(check.holds(inside));
  EXPECT_FALSE(check.holds(0)) << "another address is checked again";
  EXPECT_TRUE(check.holds(inside));

  dlclose(library);
  // A null handle proves that the library is really gone. If something else still held it, the
  // address would rightly still be its own.
  ASSERT_EQ(dlopen(kFile, RTLD_NOW | RTLD_NOLOAD), nullptr) << "unloaded";
  EXPECT_NE(ccLoaderChanges(), loaded);
  EXPECT_FALSE(check.holds(inside)) << "checked again once the library went";
}
#endif
