/*
 * Provides two node types for tests: one paints a flat rectangle that can be looked for in
 * rendered output, the other writes down which engine calls reach it and in what order. Both come
 * from static create functions that return autoreleased nodes, so a test must retain a node or add
 * it to a parent to keep it. Recording nodes can share one log, which puts the calls of a whole
 * tree in a single sequence.
 */
#pragma once
// Small nodes shared by the scene-graph and director tests.
#include <string>
#include <vector>

#include "gl/CCDrawingPrimitives.h"
#include "nodes/CCNode.h"

namespace scene_test {

using namespace cocos2d;

// Fills its content rectangle with one opaque colour.
class RectNode : public CCNode {
 public:
  static RectNode* create(float w, float h, ccColor4F colour) {
    auto* node = new RectNode();
    node->init();
    node->setContentSize(CCSize(w, h));
    node->m_colour = colour;
    node->autorelease();
    return node;
  }
  // Reads the content size at draw time, so a later resize shows in the next frame.
  void draw() override {
    ccDrawSolidRect(CCPointZero, CCPoint(m_obContentSize.width, m_obContentSize.height), m_colour);
  }

 private:
  ccColor4F m_colour{1, 1, 1, 1};
};

// Appends "<name>:<event>" to a shared log for every hook and lifecycle call.
class RecordingNode : public CCNode {
 public:
  // The log is borrowed, not owned, and must outlive the node, since exit and cleanup may be
  // recorded during teardown.
  static RecordingNode* create(const std::string& name, std::vector<std::string>* log) {
    auto* node = new RecordingNode();
    node->init();
    node->m_name = name;
    node->m_log = log;
    node->autorelease();
    return node;
  }
  void preFrameUpdate(double dt) override {
    record("pre");
    CCNode::preFrameUpdate(dt);
  }
  void postFrameUpdate(double dt) override {
    record("post");
    CCNode::postFrameUpdate(dt);
  }
  void onScreenResize(const CCSize& size) override {
    record("resize");
    CCNode::onScreenResize(size);
  }
  // Records before calling the base, which passes the event on to the children, so a parent's
  // entry precedes theirs.
  void onEnter() override {
    record("enter");
    CCNode::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    record("enterDone");
    CCNode::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    record("exitStart");
    CCNode::onExitTransitionDidStart();
  }
  void onExit() override {
    record("exit");
    CCNode::onExit();
  }
  void cleanup() override {
    record("cleanup");
    CCNode::cleanup();
  }

  const std::string& name() const { return m_name; }

 protected:
  // A node "a" that enters adds "a:enter". With a null log nothing is recorded, but the base calls
  // still run.
  void record(const char* event) {
    if (m_log) m_log->push_back(m_name + ":" + event);
  }
  std::string m_name;
  std::vector<std::string>* m_log = nullptr;
};

inline ccColor4F rgb(float r, float g, float b) { return ccc4f(r, g, b, 1.0f); }

}  // namespace scene_test
