/*
 * Runs a private Xvfb server and acts as an X client on it, and starts a separate program under a
 * changed environment. The server's constructor forks Xvfb and waits for the display number that
 * later connections are opened with. One client connection, opened on demand by openWindow or
 * focusProgram, is shared by the resize, focus and key calls, which return false while it is
 * missing. focusProgram has to succeed before programArea or tapKey, because it records the window
 * they work on. Both classes keep a child's pid only until it has been waited for.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

// POSIX leaves this declaration to the program; ChildProgram hands the list to execle after
// editing it.
extern char** environ;

namespace veltrax_test {

namespace {

// Blocks until the child ends and reaps it. Death by a signal gives -1, the same as a failed wait,
// so only a child that exits by itself yields its own code.
int waitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "Xvfb";
    // The first match in PATH order wins. An empty entry, as between the colons of "/a::/b", is
    // skipped, since it would turn into a plain "Xvfb" looked up in the current folder.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

VirtualXServer::VirtualXServer(int width, int height, const std::vector<std::string>& arguments) {
  const std::string xvfb = findXvfb();
  if (xvfb.empty()) return;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The child inherits the pipe's write end under the same number, and a descriptor from pipe()
  // stays open across exec, so the number can be passed to the server as text.
  const std::string fd = std::to_string(pipeEnds[1]);
  // Made before the fork: the child only calls what is safe there.
  std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                   "-nolisten", "tcp", "-noreset"};
  // Only pointers are stored, so the strings behind them must stay alive and unchanged until execv
  // has run.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  mPid = fork();
  if (mPid == 0) {
    close(pipeEnds[0]);
    // Its chatter is not the test's.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execv(xvfb.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, which would otherwise run or be written twice.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or the read below would never see end of file
  // when the server dies before reporting a number.
  close(pipeEnds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  // Read up to the newline or end of file: "7" and a newline become ":7", while a server that ends
  // silently leaves the display name empty.
  char c = 0;
  while (mPid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  if (!number.empty()) mDisplay = ":" + number;
}

VirtualXServer::~VirtualXServer() {
  // Closed while the server still runs, because Xlib ends the process when it finds the connection
  // lost.
  if (mConnection) XCloseDisplay(static_cast<Display*>(mConnection));
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  waitExit(mPid);
}

void VirtualXServer::stop() {
  mConnection = nullptr;
  if (mPid <= 0) return;
  kill(mPid, SIGKILL);
  waitExit(mPid);
  // Keeps the destructor from signalling a pid that has been reaped and may belong to another
  // process by then.
  mPid = -1;
}

unsigned long VirtualXServer::openWindow(int width, int height, int visualId) {
  if (!mConnection) mConnection = XOpenDisplay(mDisplay.c_str());
  auto* display = static_cast<Display*>(mConnection);
  if (!display) return 0;
  XVisualInfo wanted{};
  wanted.visualid = static_cast<VisualID>(visualId);
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  if (!found) return 0;
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  // A window takes its parent's colormap by default, which X refuses with BadMatch when the
  // window's visual differs from the parent's, so one is made for the visual asked for.
  attributes.colormap = XCreateColormap(display, root, found->visual, AllocNone);
  const Window window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, found->depth, InputOutput, found->visual,
                                      CWColormap, &attributes);
  XFree(found);
  XMapWindow(display, window);
  XSync(display, False);
  return window;
}

bool VirtualXServer::resizeWindow(unsigned long window, int width, int height) {
  auto* display = static_cast<Display*>(mConnection);
  // Window 0 is what resizeProgram passes until focusProgram has found a window.
  if (!display || !window) return false;
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
  return true;
}

cocos2d::testing_support::RgbaImage VirtualXServer::capture() const {
  cocos2d::testing_support::RgbaImage image;
  // Uses a short-lived connection of its own, so a picture can be taken before any other call has
  // connected.
  Display* display = XOpenDisplay(mDisplay.c_str());
  if (!display) return image;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* shot = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (shot) {
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const unsigned long pixel = XGetPixel(shot, x, y);
        // X counts rows from the top and the image from the bottom: at height 480, screen row 0
        // goes to image row 479.
        std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
        // Takes the channels from a 24-bit pixel: 0x336699 gives 0x33, 0x66 and 0x99. The screen
        // has no alpha, so the last byte is set to opaque.
        out[0] = static_cast<std::uint8_t>((pixel >> 16) & 0xff);
        out[1] = static_cast<std::uint8_t>((pixel >> 8) & 0xff);
        out[2] = static_cast<std::uint8_t>(pixel & 0xff);
        out[3] = 255;
      }
    }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return image;
}

bool VirtualXServer::focusProgram() {
  if (!mConnection) mConnection = XOpenDisplay(mDisplay.c_str());
  auto* display = static_cast<Display*>(mConnection);
  if (!display) return false;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  long largest = 0;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (children[i] == mOtherWindow || !XGetWindowAttributes(display, children[i], &attributes)) continue;
    const long area = static_cast<long>(attributes.width) * attributes.height;
    // X raises an error when focus is given to a window that is not viewable, so hidden ones are
    // passed over. Between equal areas the first one listed stays.
    if (attributes.map_state == IsViewable && area > largest) {
      largest = area;
      mProgramWindow = children[i];
    }
  }
  if (children) XFree(children);
  if (!mProgramWindow) return false;
  XSetInputFocus(display, mProgramWindow, RevertToParent, CurrentTime);
  XSync(display, False);
  return true;
}

bool VirtualXServer::programArea(Area& area) {
  auto* display = static_cast<Display*>(mConnection);
  XWindowAttributes attributes;
  if (!display || !mProgramWindow || !XGetWindowAttributes(display, mProgramWindow, &attributes)) return false;
  // The window is a direct child of the root, so its position relative to the parent is its
  // position on the screen.
  area = Area{attributes.x, attributes.y, attributes.width, attributes.height};
  return true;
}

bool VirtualXServer::focusElsewhere() {
  auto* display = static_cast<Display*>(mConnection);
  if (!display) return false;
  if (!mOtherWindow) {
    // Made on the first call and reused later; focusProgram skips it by this id.
    mOtherWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(display, mOtherWindow);
    XSync(display, False);
  }
  XSetInputFocus(display, mOtherWindow, RevertToParent, CurrentTime);
  XSync(display, False);
  return true;
}

bool VirtualXServer::tapKey(const char* keyName) {
  auto* display = static_cast<Display*>(mConnection);
  if (!display || !mProgramWindow) return false;
  const KeySym symbol = XStringToKeysym(keyName);
  if (symbol == NoSymbol) return false;
  for (const int type : {KeyPress, KeyRelease}) {
    XKeyEvent event{};
    event.type = type;
    event.display = display;
    event.window = mProgramWindow;
    event.root = DefaultRootWindow(display);
    // Each event a moment after the one before, as a keyboard stamps them:
    // a release and a press with one time stamp look like auto-repeat.
    mKeyTime += 10;
    // Counting on from 1000, the first tap is stamped 1010 and 1020, the second 1030 and 1040.
    event.time = mKeyTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, symbol);
    XSendEvent(display, mProgramWindow, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
  }
  XSync(display, False);
  return true;
}

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& environment) {
  mPid = fork();
  // The parent returns at once, without knowing whether the program could be started. A failed
  // exec shows up later as exit status 127.
  if (mPid != 0) return;
  for (const std::string& entry : environment) {
    // Split at the first '=', so "A=b=c" sets A to "b=c", and "A=" sets A to an empty value
    // instead of removing it.
    const auto equals = entry.find('=');
    if (equals == std::string::npos) {
      unsetenv(entry.c_str());
    } else {
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
  }
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  execle(path.c_str(), path.c_str(), static_cast<char*>(nullptr), environ);
  _exit(127);
}

ChildProgram::~ChildProgram() { stop(); }

bool ChildProgram::running() {
  if (mPid <= 0) return false;
  int status = 0;
  // With WNOHANG, 0 means the child is still running. Any other result ends the tracking: the
  // status is kept for stop() and the pid cleared, so the child is not waited for twice.
  if (waitpid(mPid, &status, WNOHANG) == 0) return true;
  mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  mPid = -1;
  return false;
}

// Once the program has ended, this returns the stored status without a signal, so the destructor
// may follow an explicit stop(). A program that SIGTERM kills outright gives -1.
int ChildProgram::stop() {
  if (mPid > 0) {
    kill(mPid, SIGTERM);
    mStatus = waitExit(mPid);
    mPid = -1;
  }
  return mStatus;
}

}  // namespace veltrax_test
