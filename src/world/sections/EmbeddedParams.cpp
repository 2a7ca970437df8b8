/*
 * Turns an embedded object's JSON text into plain settings and plays them back as movement, frame
 * by frame. readEmbeddedParams starts from the struct's defaults, overwrites what the text
 * supplies and then applies the speed-up. EmbeddedMotion keeps a reference to those settings, not
 * a copy, so they must outlive it and the sound pointers it hands out. A step first settles the
 * trigger and the start delay, then runs both axes through advanceAxis, which can clear the active
 * flag they share. Offsets are relative to the caller's rest position, which changes only when a
 * one-way axis completes.
 */
#include "world/sections/EmbeddedParams.h"

#include <algorithm>
#include <optional>

#include "foundation/Easing.h"
#include "platform/JsonText.h"
#include "world/scene/WorldSceneJson.h"

namespace {
// A missing key leaves out alone; for a key that is there, the present value is passed on as the
// fallback.
void readBool(const Json::Value& root, const char* key, bool& out) {
  if (root.isMember(key)) out = scene_json::boolean(root[key], out);
}
void readFloat(const Json::Value& root, const char* key, float& out) {
  if (root.isMember(key)) out = scene_json::number(root[key], out);
}
void readInt(const Json::Value& root, const char* key, int& out) {
  if (root.isMember(key)) out = scene_json::integer(root[key], out);
}
void readText(const Json::Value& root, const char* key, std::string& out) {
  if (root.isMember(key) && root[key].isString()) out = root[key].asString();
}

void shorten(EmbeddedAxis& axis, float speedUp) {
  if (!axis.increaseSpeed) return;
  constexpr float kShortest = 0.5f;
  axis.timeDown = std::max(axis.timeDown - 0.5f * speedUp, kShortest);
  axis.timeUp = std::max(axis.timeUp - 0.5f * speedUp, kShortest);
}
}  // namespace

EmbeddedParams readEmbeddedParams(const std::string& text, float speedUp) {
  EmbeddedParams p;
  if (!text.empty()) {
    const std::optional<Json::Value> parsed = platform::parseJson(text);
    // Members can only be looked up on an object, so a text holding an array or a bare number
    // counts as broken.
    if (parsed && parsed->isObject()) {
      const Json::Value& r = *parsed;
      readBool(r, "isActive", p.isActive);
      readBool(r, "hasTrigger", p.hasTrigger);
      readFloat(r, "triggerXOffset", p.triggerXOffset);
      readFloat(r, "triggerYOffset", p.triggerYOffset);
      readFloat(r, "triggerRadius", p.triggerRadius);
      readBool(r, "hasTerrain", p.hasTerrain);
      readText(r, "terrainTextureName", p.terrainTextureName);
      readFloat(r, "terrainTextureXScale", p.terrainTextureXScale);
      readFloat(r, "terrainTextureYScale", p.terrainTextureYScale);
      readFloat(r, "colorTintR", p.colorTintR);
      readFloat(r, "colorTintG", p.colorTintG);
      readFloat(r, "colorTintB", p.colorTintB);
      readFloat(r, "colorTintA", p.colorTintA);
      readBool(r, "terrainTextureCentralize", p.terrainTextureCentralize);
      readFloat(r, "terrainTextureUOffset", p.terrainTextureUOffset);
      readFloat(r, "terrainTextureVOffset", p.terrainTextureVOffset);
      readBool(r, "hasSurface", p.hasSurface);
      readText(r, "surfaceTextureName", p.surfaceTextureName);
      readFloat(r, "surfaceHeight", p.surfaceHeight);
      readFloat(r, "surfaceOffset", p.surfaceOffset);
      readInt(r, "numberOfXRepeats", p.x.repeats);
      readInt(r, "numberOfYRepeats", p.y.repeats);
      readBool(r, "xPingPong", p.x.pingPong);
      readBool(r, "yPingPong", p.y.pingPong);
      readFloat(r, "timeXUp", p.x.timeUp);
      readFloat(r, "timeYUp", p.y.timeUp);
      readFloat(r, "timeXDown", p.x.timeDown);
      readFloat(r, "timeYDown", p.y.timeDown);
      readFloat(r, "deltaX", p.x.delta);
      readFloat(r, "deltaY", p.y.delta);
      readFloat(r, "startDelay", p.startDelay);
      readInt(r, "easingXUp", p.x.easingUp);
      readInt(r, "easingXDown", p.x.easingDown);
      readInt(r, "easingYUp", p.y.easingUp);
      readInt(r, "easingYDown", p.y.easingDown);
      readBool(r, "isLethal", p.isLethal);
      // Absent and false would both read as false, so the presence of the key is recorded
      // separately.
      if (r.isMember("wideZoomArea")) {
        p.hasWideZoomArea = true;
        readBool(r, "wideZoomArea", p.wideZoomArea);
      }
      readText(r, "xUpAudio", p.x.upAudio);
      readText(r, "xDownAudio", p.x.downAudio);
      readText(r, "yUpAudio", p.y.upAudio);
      readText(r, "yDownAudio", p.y.downAudio);
      readBool(r, "increaseXSpeed", p.x.increaseSpeed);
      readBool(r, "increaseYSpeed", p.y.increaseSpeed);
      readBool(r, "noCollision", p.noCollision);
    }
  }
  shorten(p.x, speedUp);
  shorten(p.y, speedUp);
  return p;
}

EmbeddedMotion::EmbeddedMotion(const EmbeddedParams& p) : params(p), active(p.isActive), armed(p.hasTrigger) {}

bool EmbeddedMotion::advanceAxis(const EmbeddedAxis& axis, float& timer, int& count, bool& upHandled, float& rest,
                                 float& offset, EmbeddedStep& out, bool soundOn) {
  // With repeats 3 the axis stops once count reaches 3. With -1 even the initial count of 0 is
  // past the limit, so it never starts. The offset then keeps the 0 that step gave it.
  if (axis.repeats != 0 && count >= axis.repeats) return false;
  if (axis.timeUp > timer) {
    offset = applyEasing(axis.easingUp, timer / axis.timeUp) * axis.delta;
    return true;
  }
  // The mark is set even with sound off, so switching sound on during the return does not play a
  // late cue. One call can add both cues of an axis, which makes four for two axes, the size of
  // the sounds array.
  if (!axis.upAudio.empty() && !upHandled) {
    if (soundOn) out.sounds[out.soundCount++] = &axis.upAudio;
    upHandled = true;
  }
  if (!axis.pingPong) {
    // One way: the object stays where the phase ended, and stops for good.
    rest += axis.delta;
    active = false;
    return false;
  }
  // A return phase of no length is over at once (no division by zero).
  const float back = axis.timeDown > 0.0f ? (timer - axis.timeUp) / axis.timeDown : 1.0f;
  offset = axis.delta - applyEasing(axis.easingDown, back) * axis.delta;
  // The excess is dropped, not carried over: with 2 s up, 1 s down and a timer of 3.02, the next
  // cycle starts from 0.
  if (timer >= axis.timeUp + axis.timeDown) {
    if (!axis.downAudio.empty() && soundOn) out.sounds[out.soundCount++] = &axis.downAudio;
    ++count;
    upHandled = false;
    timer = 0.0f;
  }
  return true;
}

EmbeddedStep EmbeddedMotion::step(double dt, float distanceToTrigger, float& restX, float& restY, bool soundOn) {
  EmbeddedStep out;
  const auto frame = static_cast<float>(dt);
  if (armed) {
    // Without a vehicle the distance is negative and would pass the radius test, hence the first
    // comparison. The start delay begins to count on the next frame, because this one took the
    // armed branch.
    if (!active && distanceToTrigger >= 0.0f && params.triggerRadius >= distanceToTrigger) {
      active = true;
      armed = false;
    }
  } else {
    startTimer += frame;
  }
  if (!active || !(startTimer > params.startDelay)) return out;
  timerX += frame;
  timerY += frame;
  float ox = 0.0f, oy = 0.0f;
  advanceAxis(params.x, timerX, countX, upHandledX, restX, ox, out, soundOn);
  // A one-way x axis that ends here stops the object after this frame: y
  // still moves once and then stays where it was.
  advanceAxis(params.y, timerY, countY, upHandledY, restY, oy, out, soundOn);
  // Set even when both axes have used up their repeats: the offsets are 0 then, which puts the
  // body back at rest.
  out.moved = true;
  out.offsetX = ox;
  out.offsetY = oy;
  return out;
}
