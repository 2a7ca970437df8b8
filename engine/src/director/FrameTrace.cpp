/*
 * Writes start-up events to a trace file that is opened in append mode on the first event and
 * closed at static destruction. Both public functions fetch that one shared file object and return
 * before reading a clock when it has no open file. Each line is flushed as it is written, so it
 * survives the process being killed.
 */
#include "FrameTrace.h"

#include <cxxabi.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "nodes/CCScene.h"

namespace cocos2d {

namespace {

struct TraceFile {
  std::FILE* file = nullptr;
  bool firstFrameWritten = false;
  TraceFile() {
    const char* path = std::getenv("VELTRAX_FRAME_TRACE");
    if (path && *path) file = std::fopen(path, "a");
  }
  ~TraceFile() {
    if (file) std::fclose(file);
  }
};

TraceFile& trace() {
  static TraceFile instance;
  return instance;
}

double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processCpuSeconds() {
  timespec cpu{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0) return 0.0;
  return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

// Returns the demangled type name. The demangler allocates its result with malloc, so std::free
// releases it, and a failure falls back to the mangled name.
std::string classOf(const CCObject& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : mangled;
}

}  // namespace

void traceFirstFrameDrawn() {
  TraceFile& t = trace();
  if (!t.file || t.firstFrameWritten) return;
  t.firstFrameWritten = true;
  std::fprintf(t.file, "%.6f frame 1 cpu=%.6f\n", monotonicSeconds(), processCpuSeconds());
  std::fflush(t.file);
}

void traceSceneShown(CCScene* scene) {
  TraceFile& t = trace();
  if (!t.file || !scene) return;
  // Both clocks are read before the class names are built, so that work is not in the stamp.
  const double stamp = monotonicSeconds();
  const double cpu = processCpuSeconds();
  std::string line = classOf(*scene);
  if (CCArray* children = scene->getChildren()) {
    for (CCObject* child : children->data()) line += " " + classOf(*child);
  }
  std::fprintf(t.file, "%.6f scene cpu=%.6f %s\n", stamp, cpu, line.c_str());
  std::fflush(t.file);
}

}  // namespace cocos2d
