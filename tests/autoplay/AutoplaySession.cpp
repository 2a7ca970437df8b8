#include "AutoplaySession.h"
#include "AutoplayTaps.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "cocos2d.h"
#include "foundation/AssetLoader.h"
#include "foundation/DeviceFamily.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "foundation/VertexBuffer.h"
#include "gameplay/Achievement.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "gameplay/ShareResult.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageCarDef.h"
#include "garage/GarageFiles.h"
#include "garage/PlayerCarCustom.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "objects/Tree.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "platform/Clock.h"
#include "world/stages/StageChallenge.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/special/PlayerCarLowrider.h"
#include "platform/Error.h"
#include "winrt/AdBridge.h"
#include "winrt/DesktopShare.h"
#include "winrt/HeadlessGameHost.h"
#include "winrt/WindowsTools.h"

using namespace cocos2d;

namespace autoplay {

namespace {

constexpr int kBootFrameCap = 1200;
constexpr double kTimeSlack = 1e-9;
constexpr int kPictureLeadFrames = 2;
const char* const kSettingsFile = "settings.xml";

namespace fs = std::filesystem;

// The keys the script holds down now; the controller's key-state query.
std::set<int>& heldKeys() {
  static std::set<int> keys;
  return keys;
}

// The process environment every session runs in, whatever the caller's
// shell holds: its own data and config folders, the run's language (English
// unless asked), no display, null audio and the software rasteriser (so
// pictures compare byte for byte).
void pinEnvironment(const fs::path& home, const std::string& hostConfigFile, const std::string& language) {
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("LANGUAGE", language.c_str(), 1);
  setenv("LC_ALL", "en_US.UTF-8", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("EGL_PLATFORM", "surfaceless", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  if (!hostConfigFile.empty()) {
    // The run's own configuration, in the run's own config folder.
    std::error_code ec;
    fs::create_directories(home / "config" / "veltrax", ec);
    fs::copy_file(hostConfigFile, home / "config" / "veltrax" / "host.json", fs::copy_options::overwrite_existing, ec);
  }
  platform::reloadHostConfig();
  // A server-time answer would land on whichever frame the network allows;
  // an address nothing listens on fails the same way every run.
  platform::setHostValue("server_time_url", std::string("http://127.0.0.1:1/time"));
}

bool vehicleTabShowing() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (!scene || !scene->getChildren()) return false;
  CCArray* children = scene->getChildren();
  for (unsigned int i = 0; i < children->count(); ++i)
    if (dynamic_cast<MainMenuSelectCarLayer*>(children->objectAtIndex(i))) return true;
  return false;
}

std::string runEndOf(const GameLayer& layer) {
  if (!layer.runOver) return "none";
  const bool crashed = layer.car && layer.car->isCrashed();
  if (crashed && layer.outOfFuel) return "driver_down_out_of_fuel";
  if (crashed) return "driver_down";
  if (layer.outOfFuel) return "out_of_fuel";
  return "none";
}

std::string pictureName(const char* kind, double value) {
  char name[64];
  if (std::strcmp(kind, "frame") == 0) {
    std::snprintf(name, sizeof name, "frame-%06d.png", static_cast<int>(value));
  } else {
    std::snprintf(name, sizeof name, "result+%.2fs.png", value);
  }
  return name;
}

}  // namespace

struct Session::Platform {
  fs::path home;
  bool ownsHome = false;
  std::unique_ptr<platform::ScopedManualClock> clock;
  double clockCarryMs = 0.0;
  std::unique_ptr<HeadlessGameHost> host;
  int inotifyFd = -1;
  int settingsWrites = 0;
  int saveRequestsAtStart = 0;

  ~Platform() {
    if (inotifyFd >= 0) close(inotifyFd);
  }

  // Counts the atomic replacements of the user-default store since the last call.
  void drainFileEvents() {
    if (inotifyFd < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t length = read(inotifyFd, buffer, sizeof buffer);
      if (length <= 0) return;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::strcmp(event->name, kSettingsFile) == 0) ++settingsWrites;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
};

Session::Session(Options options) : m_options(std::move(options)), m_platform(std::make_unique<Platform>()) {
  if (!boot()) shutDown();
}

Session::~Session() { shutDown(); }

bool Session::boot() {
  Platform& p = *m_platform;
  std::error_code ec;
  if (m_options.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "veltrax-autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      m_error = "cannot make a temporary data folder";
      return false;
    }
    p.home = pattern;
    p.ownsHome = true;
  } else {
    p.home = fs::absolute(m_options.dataDir, ec);
    fs::create_directories(p.home, ec);
  }
  if (!m_options.hostConfigFile.empty() && !fs::is_regular_file(m_options.hostConfigFile, ec)) {
    m_error = "cannot read the host configuration " + m_options.hostConfigFile;
    return false;
  }
  if (!m_options.garageCarFile.empty() && !fs::is_regular_file(m_options.garageCarFile, ec)) {
    m_error = "cannot read the garage car " + m_options.garageCarFile;
    return false;
  }
  pinEnvironment(p.home, m_options.hostConfigFile, m_options.language);

  p.clock = std::make_unique<platform::ScopedManualClock>(m_options.clockMs);
  gameSrand(m_options.seed);
  // From here this thread plays both the UI thread and the game thread, and
  // the shares are recorded for the summary.
  HeadlessGameHost::Options host;
  host.width = m_options.width;
  host.height = m_options.height;
  host.frameTime = m_options.frameTime;
  // The run's own configuration names its ad networks.
  host.configureAds = !m_options.hostConfigFile.empty();
  host.drawOnlyDamage = m_options.checkDamage;
  p.host = std::make_unique<HeadlessGameHost>(host);
  if (m_options.adLibrary) {
    // Offline, so nothing is fetched and every run plays the same.
    platform::setHostValue("network", std::string("offline"));
    try {
      if (auto* ads = getAdManager()) ads->Initialize(1);
    } catch (const platform::PlatformError& error) {
      m_error = std::string("the ad library did not start: ") + error.what();
      return false;
    }
  }

  // The loader's frame budget reads the manual clock, which stands still
  // within a frame: loading takes the same frames on every machine.
  AssetLoader::setClock([] { return platform::clock().steady(); });
  heldKeys().clear();
  GameController::initialize(true, [](int virtualKey) { return heldKeys().count(virtualKey) > 0; });

  if (!p.host->open()) {
    m_error = p.host->error();
    return false;
  }
  // Shares go the desktop's way inside the run's own home: the picture into
  // its pictures folder, the notice on the screen; the summary lists them.
  DesktopShare desktop{{p.home, p.home / "config", std::nullopt}, [](const std::string&) {}, showShareNotice};
  WindowsTools::getInstance()->setShareTarget([this, desktop](const WindowsTools::SharePackage& package) {
    m_shares.push_back(package);
    desktop(package);
  });

  const std::string writable = CCFileUtils::sharedFileUtils()->getWriteablePath();
  p.inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (p.inotifyFd >= 0) inotify_add_watch(p.inotifyFd, writable.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);

  for (int frame = 0; frame < kBootFrameCap; ++frame) {
    stepFrame(m_options.draw == DrawMode::always);
    if (vehicleTabShowing()) return true;
  }
  m_error = "the loading screen did not reach the vehicle tab within " + std::to_string(kBootFrameCap) + " frames";
  return false;
}

void Session::shutDown() {
  if (!m_platform) return;
  Platform& p = *m_platform;
  if (p.host) p.host->close();
  WindowsTools::getInstance()->setShareTarget(nullptr);
  AssetLoader::setClock(nullptr);
  p.clock.reset();
  if (p.ownsHome) {
    std::error_code ignored;
    fs::remove_all(p.home, ignored);
  }
  m_platform.reset();
}

GameLayer* Session::runLayer() const { return currentGameLayer; }

bool Session::startRun() {
  if (!ok()) return false;
  selectedStageIndex = m_options.stageIndex;
  selectedCarIndex = m_options.carIndex;
  if (!m_options.garageCarFile.empty() && !installGarageCar()) return false;
  for (const auto& [key, value] : m_options.presetInts) SaveStore::setInt(key.c_str(), value);
  // Start-up read the achievement records and the car catalogue already: a
  // preset of their steps or upgrade levels (jeep_engine=13) reaches the run
  // only once they read their keys again, before the run builds its vehicle.
  if (!m_options.presetInts.empty()) {
    for (auto& [number, record] : achievementTable) record.load();
    for (CarInfo& vehicle : carCatalog) vehicle.load();
  }
  m_runsAtStart = runsStarted;
  m_seenTrees.clear();
  m_platform->drainFileEvents();
  m_platform->settingsWrites = 0;
  m_platform->saveRequestsAtStart = SaveFile::saveRequests;
  m_runFrames = 0;
  // Start-up's chest and challenge engines seed the game's generator from
  // the clock; the run itself plays the harness's seed.
  gameSrand(m_options.seed);
  // The vehicle tab's play action: a new run behind a short fade.
  switchScene(CCTransitionFade::create(0.2f, GameLayer::scene()));
  if (!currentGameLayer) return false;
  // A garage car the vehicle factory could not assemble is driven as the
  // Jeep: that is no run of the car that was asked for.
  if (m_options.carIndex == PlayerCarCustom::kIndex && !m_options.garageCarFile.empty() &&
      selectedCarIndex != PlayerCarCustom::kIndex) {
    m_error = "the garage car " + m_options.garageCarFile + " could not be assembled (the run fell back to the Jeep)";
    return false;
  }
  return true;
}

bool Session::installGarageCar() {
  constexpr const char* kKey = "GARAGE_CAR_1";
  const std::string& file = m_options.garageCarFile;
  std::error_code ec;
  fs::copy_file(file, makeWritablePath(kKey), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    m_error = "the garage car " + file + " could not be installed: " + ec.message();
    return false;
  }
  // Read back as the game reads its own car files, so a file the game would
  // refuse fails here with its reason instead of a run in the Jeep.
  std::string text;
  if (!readCarFile(kKey, text)) {
    m_error = "the garage car " + file + " is empty or larger than a car file may be";
    return false;
  }
  GarageCarDef car;
  if (!car.fromJson(text)) {
    m_error = "the garage car " + file + " holds no car (its first line is no car's JSON object)";
    return false;
  }
  setGarageCarSelection(kKey);
  return true;
}

void Session::stepFrame(bool draw) {
  if (!m_platform || !m_platform->host || !m_platform->host->isOpen()) return;
  Platform& p = *m_platform;
  // Platform time moves with the simulated frames, in whole milliseconds.
  p.clockCarryMs += m_options.frameTime * 1000.0;
  const double wholeMs = std::floor(p.clockCarryMs);
  p.clockCarryMs -= wholeMs;
  if (wholeMs > 0) (*p.clock)->advance(std::chrono::milliseconds(static_cast<long long>(wholeMs)));

  if (draw) {
    p.host->presentFrame();
    if (m_options.checkDamage) checkDamageDrawing();
    if (m_options.checkStillCopies) checkStillCopies();
  } else {
    p.host->skipFrame();
  }
  // A quit the game asks for does not end the scenario: it plays to its end.
  p.host->pumpEvents();
  ++m_runFrames;
}

void Session::checkDamageDrawing() {
  Platform& p = *m_platform;
  switch (CCDirector::sharedDirector()->lastFrameDamage().kind) {
    case CCFrameDamage::Kind::Whole: ++m_damageFrames.whole; break;
    case CCFrameDamage::Kind::Region: ++m_damageFrames.box; break;
    case CCFrameDamage::Kind::None: ++m_damageFrames.none; break;
  }
  const std::vector<unsigned char> damaged = p.host->readPixels();
  p.host->redrawWhole();
  if (p.host->readPixels() == damaged || !m_damageError.empty()) return;
  m_damageError = "frame " + std::to_string(m_runFrames) + " drawn only where it changed differs from the frame drawn whole";
  std::fprintf(stderr, "autoplay: %s\n", m_damageError.c_str());
}

void Session::checkStillCopies() {
  Platform& p = *m_platform;
  const std::vector<unsigned char> drawn = p.host->readPixels();
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  const bool copies = batcher.copiesStillQuads();
  batcher.setCopiesStillQuads(false);
  p.host->redrawWhole();
  batcher.setCopiesStillQuads(copies);
  ++m_stillCopyFrames;
  const std::vector<unsigned char> itself = p.host->readPixels();
  if (!m_stillCopyError.empty() || itself == drawn) return;
  if (itself.size() != drawn.size()) {
    m_stillCopyError = "frame " + std::to_string(m_runFrames) + " drawn again has another size";
    std::fprintf(stderr, "autoplay: %s\n", m_stillCopyError.c_str());
    return;
  }
  // Where they differ, in pixels of the read-back (rows from the bottom).
  const int width = m_options.width;
  int differing = 0, x0 = width, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i + 4 <= drawn.size(); i += 4) {
    if (std::memcmp(&drawn[i], &itself[i], 4) == 0) continue;
    const int x = static_cast<int>(i / 4 % width), y = static_cast<int>(i / 4 / width);
    ++differing;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  m_stillCopyError = "frame " + std::to_string(m_runFrames) + " drawn with still copies differs from the frame drawn without (" +
                     std::to_string(differing) + " pixels, x " + std::to_string(x0) + "-" + std::to_string(x1) + ", y " +
                     std::to_string(y0) + "-" + std::to_string(y1) + ")";
  std::fprintf(stderr, "autoplay: %s\n", m_stillCopyError.c_str());
}

bool Session::drawThisFrame(bool pictureSoon) const {
  switch (m_options.draw) {
    case DrawMode::always:
      return true;
    case DrawMode::never:
    case DrawMode::screenshotsOnly:
      return pictureSoon;
  }
  return true;
}

void Session::pressKey(int virtualKey, bool down) {
  if (down) {
    heldKeys().insert(virtualKey);
    GameController::onKeyDown(virtualKey);
  } else {
    heldKeys().erase(virtualKey);
    GameController::onKeyUp(virtualKey);
  }
}

void Session::applyScript(const std::vector<KeyEvent>& script, std::vector<bool>& done) {
  const double now = m_runFrames * m_options.frameTime;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (done[i]) continue;
    const KeyEvent& event = script[i];
    const bool due = event.byFrame ? event.frame <= m_runFrames : event.seconds <= now + kTimeSlack;
    if (!due) continue;
    done[i] = true;
    pressKey(event.virtualKey, event.down);
  }
}

void Session::holdKey(int virtualKey, bool down) {
  if ((heldKeys().count(virtualKey) > 0) != down) pressKey(virtualKey, down);
}

void Session::flyLevel() {
  GameLayer* layer = currentGameLayer;
  GameContentLayer* world = layer ? layer->contentLayer : nullptr;
  PlayerCar* car = world ? world->car : nullptr;
  bool gas = true;
  bool brake = false;
  if (car && car->chassisBody && car->getAirFrames() > 0) {
    const float x = car->chassisBody->GetPosition().x;
    const float slope = std::atan2(world->getGroundHeight(x + 1.0f) - world->getGroundHeight(x - 1.0f), 2.0f);
    // After a flip the angle has gone round; only the difference counts.
    const float off = std::remainder(car->chassisBody->GetAngle() - slope, 2.0f * static_cast<float>(M_PI));
    gas = off < -0.2f;
    brake = off > 0.2f;
    // The one-wheeler's pedals lean it in the air too: its gas tips it forward.
    if (dynamic_cast<PlayerCarOneWheeler*>(car)) std::swap(gas, brake);
  }
  holdKey(kVirtualKeyRight, gas);
  holdKey(kVirtualKeyLeft, brake);
}

// The capes' geometry as drawn: any vertex that is not a number would draw
// garbage, so one such frame marks the run.
// The records of the parts the garage car was assembled from: tyres in slot
// order, then the engines.
static void observeGarageCar(const PlayerCarCustom& car, Summary& summary) {
  std::vector<GarageTireDef*> tires = car.definition.getTires();
  std::sort(tires.begin(), tires.end(), [](const GarageTireDef* a, const GarageTireDef* b) { return a->slot < b->slot; });
  summary.garageTires.clear();
  summary.garageEngines.clear();
  for (const GarageTireDef* tire : tires) summary.garageTires.push_back(tire->id);
  for (const GarageEngineDef* engine : car.definition.getEngines()) summary.garageEngines.push_back(engine->id);
}

static void observeCapes(PhysicsWorld& physics, Summary& summary) {
  int count = 0;
  physics.sprites.forEach([&](PhysicsSprite* sprite) {
    auto* cape = dynamic_cast<Cape*>(sprite);
    if (!cape || !cape->vertexBuffer || !cape->anchorBody || cape->topBodies.empty()) return;
    ++count;
    for (int i = 0; i < cape->vertexCount; ++i) {
      const float* v = cape->vertexBuffer->vertex(static_cast<std::size_t>(i));
      for (int k = 0; k < 5; ++k)
        if (!std::isfinite(v[k])) summary.capeFinite = false;
    }
    summary.capeTrail = cape->anchorBody->GetPosition().x - cape->topBodies.back()->GetPosition().x;
  });
  summary.capes = count;
}

// A tree counts as met once the chassis is within reach of its trunk (a car
// held up by it stands about that far before it) and as broken once a
// hinge snapped. The cull deletes trees behind the car and a new tree may
// take a deleted one's address, so a record also keeps the trunk's x.
void Session::observeTrees(Summary& summary) {
  constexpr float kReach = 3.0f;
  GameContentLayer* world = currentGameLayer ? currentGameLayer->contentLayer : nullptr;
  if (!world || !world->car || !world->car->chassisBody) return;
  const float carX = world->car->chassisBody->GetPosition().x;
  std::map<const void*, SeenTree> now;
  for (PhysicsObject* object : world->trees) {
    const auto* tree = dynamic_cast<const Tree*>(object);
    if (!tree || tree->isScenery()) continue;
    SeenTree seen{tree->getBase().x, false, false};
    if (auto known = m_seenTrees.find(tree); known != m_seenTrees.end() && known->second.baseX == seen.baseX)
      seen = known->second;
    const bool broken = tree->getBreakCount() > 0;
    if (!seen.met && (broken || carX >= seen.baseX - kReach)) {
      seen.met = true;
      ++summary.treesMet;
    }
    if (!seen.broken && broken) {
      seen.broken = true;
      ++summary.treesBroken;
    }
    now.emplace(tree, seen);
  }
  m_seenTrees.swap(now);
}

void Session::observeRun(Summary& summary) {
  summary.frames = m_runFrames;
  summary.simulatedSeconds = simulatedSeconds();
  summary.runsStarted = runsStarted - m_runsAtStart;
  m_platform->drainFileEvents();
  summary.settingsWrites = m_platform->settingsWrites;
  summary.saveFileWrites = SaveFile::saveRequests - m_platform->saveRequestsAtStart;
  summary.leftRun = leftRun();
  summary.liveRunLayers = liveGameLayerCount;
  GameLayer* layer = currentGameLayer;
  if (!layer) return;
  if (layer->contentLayer && layer->contentLayer->car) summary.car = layer->contentLayer->car->vehicleIndex;
  if (auto* custom = layer->contentLayer ? dynamic_cast<PlayerCarCustom*>(layer->contentLayer->car) : nullptr)
    observeGarageCar(*custom, summary);
  if (layer->contentLayer && layer->contentLayer->stage) {
    Stage* stage = layer->contentLayer->stage;
    auto* challenge = dynamic_cast<StageChallenge*>(stage);
    summary.stageLook = challenge ? challenge->getInnerStage()->getStageId() : stage->getStageId();
  }
  summary.distance = layer->distance;
  summary.coins = layer->coinsEarned;
  summary.gems = layer->gemsEarned;
  summary.flips = layer->flipCount;
  summary.backFlips = layer->backFlipCount;
  summary.neckFlips = layer->neckFlipCount;
  summary.airTimes = layer->airTimeCount;
  summary.boosters = layer->boostersUsed;
  summary.runEnd = runEndOf(*layer);
  if (layer->contentLayer && layer->contentLayer->physicsWorld) observeCapes(*layer->contentLayer->physicsWorld, summary);
  observeTrees(summary);
  if (auto* low = layer->contentLayer ? dynamic_cast<PlayerCarLowrider*>(layer->contentLayer->car) : nullptr) {
    summary.lowriderLaunches = low->launches;
    summary.lowriderHop = lowriderHopRecord;
    summary.lowriderJump = lowriderJumpRecord;
  }
  if (layer->runOver && summary.resultFrame < 0) summary.resultFrame = m_runFrames - 1;
}

bool Session::leftRun() const { return currentGameLayer == nullptr && liveGameLayerCount == 0; }

Screenshot Session::takeScreenshot(const std::string& name) {
  Screenshot shot;
  shot.file = name;
  shot.frame = m_runFrames - 1;
  Platform& p = *m_platform;
  const int w = m_options.width, h = m_options.height;
  std::vector<unsigned char> pixels = p.host->readPixels();
  // The window is opaque; rows go top first in the file.
  std::vector<unsigned char> rows(pixels.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&rows[static_cast<std::size_t>(h - 1 - y) * stride], &pixels[static_cast<std::size_t>(y) * stride],
                stride);
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;

  GameLayer* layer = currentGameLayer;
  if (layer && layer->car && layer->car->chassisSprite && layer->car->chassisSprite->getParent()) {
    CCNode* chassis = layer->car->chassisSprite;
    CCPoint scenePoint = chassis->getParent()->convertToWorldSpace(chassis->getPosition());
    // The world layer's camera shifts everything under it by its centre.
    if (CCNode* world = layer->getContentLayer()) {
      float cx = 0, cy = 0, cz = 0;
      world->getCamera()->getCenterXYZ(&cx, &cy, &cz);
      scenePoint = world->convertToWorldSpace(world->convertToNodeSpace(scenePoint) - CCPoint(cx, cy));
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    if (win.width > 0 && win.height > 0) {
      shot.carX = static_cast<int>(std::lround(scenePoint.x * w / win.width));
      shot.carY = static_cast<int>(std::lround(scenePoint.y * h / win.height));
    }
  }

  std::error_code ec;
  fs::create_directories(m_options.screenshotDir, ec);
  const fs::path path = fs::path(m_options.screenshotDir) / name;
  auto* image = new CCImage();
  const bool saved = image->initWithImageData(rows.data(), static_cast<int>(rows.size()), CCImage::kFmtRawData, w, h) &&
                     image->saveToFile(path.c_str());
  image->release();
  if (!saved) std::fprintf(stderr, "autoplay: cannot write %s\n", path.c_str());
  return shot;
}

Summary Session::playMenu() {
  Summary summary;
  if (!ok() || !showMenu()) {
    summary.endReason = "boot_failed";
    summary.error = ok() ? "the menu screen could not be made" : m_error;
    return summary;
  }
  const std::vector<KeyEvent> script = m_options.script;
  std::vector<bool> scriptDone(script.size(), false);
  std::vector<int> frameShots = m_options.screenshotFrames;
  std::sort(frameShots.begin(), frameShots.end());
  const double end = m_options.stopAt.value_or(3.0);
  std::size_t nextShot = 0;
  while (m_runFrames < m_options.frameCap) {
    applyScript(script, scriptDone);
    const int frame = m_runFrames;
    bool pictureSoon = false;
    for (int ahead = 0; ahead <= kPictureLeadFrames; ++ahead)
      pictureSoon = pictureSoon || (nextShot < frameShots.size() && frameShots[nextShot] <= frame + ahead);
    stepFrame(drawThisFrame(pictureSoon));
    while (nextShot < frameShots.size() && frameShots[nextShot] <= frame)
      summary.screenshots.push_back(takeScreenshot(pictureName("frame", frameShots[nextShot++])));
    if (simulatedSeconds() >= end - kTimeSlack) break;
  }
  summary.frames = m_runFrames;
  summary.simulatedSeconds = simulatedSeconds();
  summary.endReason = m_runFrames >= m_options.frameCap ? "frame_cap" : "time_limit";
  WindowsTools::getInstance()->setVideoSource({});
  SaveFile::finishPendingWork(std::chrono::seconds(10));
  return summary;
}

Summary Session::play() {
  if (!m_options.menu.empty()) return playMenu();
  Summary summary;
  if (!ok() || !startRun()) {
    summary.endReason = "boot_failed";
    summary.error = ok() ? "the run's scene could not be made" : m_error;
    return summary;
  }
  const double dt = m_options.frameTime;
  const std::vector<KeyEvent> script = effectiveScript(m_options);
  std::vector<bool> scriptDone(script.size(), false);
  std::vector<int> frameShots = m_options.screenshotFrames;
  std::sort(frameShots.begin(), frameShots.end());
  frameShots.erase(std::unique(frameShots.begin(), frameShots.end()), frameShots.end());
  std::vector<double> resultShots = m_options.resultScreenshotTimes;
  std::sort(resultShots.begin(), resultShots.end());
  resultShots.erase(std::unique(resultShots.begin(), resultShots.end()), resultShots.end());
  std::size_t nextFrameShot = 0, nextResultShot = 0;
  int confirmPressedAt = -1;
  std::size_t nextTap = 0;
  const auto& taps = m_options.resultTaps;
  int leftAtFrame = -1;

  for (;;) {
    if (m_runFrames >= m_options.frameCap) {
      summary.endReason = "frame_cap";
      break;
    }
    applyScript(script, scriptDone);
    if (m_options.pilot == Pilot::level && summary.resultFrame < 0) flyLevel();
    if (confirmPressedAt >= 0 && m_runFrames == confirmPressedAt + 1) {
      pressKey(kVirtualKeyEnter, false);  // confirm acts on its release
    }

    const int frame = m_runFrames;
    auto frameShotDueAt = [&](int f) { return nextFrameShot < frameShots.size() && frameShots[nextFrameShot] <= f; };
    auto resultShotDueAt = [&](int f) {
      return summary.resultFrame >= 0 && nextResultShot < resultShots.size() &&
             (f - summary.resultFrame) * dt >= resultShots[nextResultShot] - kTimeSlack;
    };
    const bool frameShotDue = frameShotDueAt(frame);
    const bool resultShotDue = resultShotDueAt(frame);
    // Some drawing keeps a frame's worth of history (the terrain draws the
    // buffer it filled the frame before), so a picture's frame comes with
    // the drawn frames before it.
    bool pictureSoon = frameShotDue || resultShotDue;
    for (int ahead = 1; ahead <= kPictureLeadFrames; ++ahead)
      pictureSoon = pictureSoon || frameShotDueAt(frame + ahead) || resultShotDueAt(frame + ahead);
    stepFrame(drawThisFrame(pictureSoon));
    if (m_options.watchVideos && closeFinishedVideo()) ++summary.videosWatched;
    observeRun(summary);
    while (nextFrameShot < frameShots.size() && frameShots[nextFrameShot] <= frame)
      summary.screenshots.push_back(takeScreenshot(pictureName("frame", frameShots[nextFrameShot++])));
    if (resultShotDue) {
      while (nextResultShot < resultShots.size() &&
             (frame - summary.resultFrame) * dt >= resultShots[nextResultShot] - kTimeSlack)
        summary.screenshots.push_back(takeScreenshot(pictureName("result", resultShots[nextResultShot++])));
    }

    if (m_options.stopAt && simulatedSeconds() >= *m_options.stopAt - kTimeSlack) {
      summary.endReason = "time_limit";
      break;
    }
    if (confirmPressedAt >= 0) {
      if (summary.leftRun && leftAtFrame < 0) leftAtFrame = frame;
      if (leftAtFrame >= 0 && frame - leftAtFrame >= m_options.menuFramesAfterExit) {
        summary.endReason = "left_run";
        break;
      }
      continue;
    }
    GameLayer* layer = currentGameLayer;
    if (summary.resultFrame < 0 || !layer) continue;
    while (nextTap < taps.size() && (frame - summary.resultFrame) * dt >= taps[nextTap].seconds - kTimeSlack) {
      std::string tapError;
      if (!tapResultButton(layer, taps[nextTap++].target, &tapError)) summary.error = tapError;
    }
    const bool endReached = m_options.afterResult ? (frame - summary.resultFrame) * dt >= *m_options.afterResult - kTimeSlack
                                                  : layer->continuePromptShown;
    if (!endReached || nextResultShot < resultShots.size() || nextTap < taps.size()) continue;
    if (m_options.confirmExit) {
      pressKey(kVirtualKeyEnter, true);
      confirmPressedAt = m_runFrames;
      continue;
    }
    summary.endReason = m_options.afterResult ? "result_time" : "continue_prompt";
    break;
  }
  // Let the save writer finish, so the count covers every save asked for.
  SaveFile::finishPendingWork(std::chrono::seconds(10));
  observeRun(summary);
  collectShares(summary);
  return summary;
}

void Session::collectShares(Summary& summary) {
  platform::uiDispatcher().drain();
  std::vector<WindowsTools::SharePackage> shares = m_shares;
  for (const auto& recorded : WindowsTools::getInstance()->recordedShares()) shares.push_back(recorded);
  for (const WindowsTools::SharePackage& package : shares) {
    SharedPackage shared{package.title, ""};
    if (!package.picturePath.empty()) {
      const fs::path picture(package.picturePath);
      shared.picture = picture.filename().string();
      // Kept beside the pictures, so the shared image can be looked at.
      std::error_code ignored;
      fs::create_directories(m_options.screenshotDir, ignored);
      fs::copy_file(picture, fs::path(m_options.screenshotDir) / shared.picture,
                    fs::copy_options::overwrite_existing, ignored);
    }
    summary.shares.push_back(std::move(shared));
  }
}

}  // namespace autoplay
