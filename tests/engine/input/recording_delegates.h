/*
 * Records the order in which touch handlers run, as strings that tests compare with an expected
 * list. Each handler passes its short name to one recording function, which runs an optional hook
 * and then appends "name:handler" to a log that several delegates can share. Handlers that take a
 * set are prefixed "s-", which tells standard delivery from targeted. The log is held by pointer
 * and must outlive the calls.
 */
#pragma once
// Touch and key delegates that write what they receive into a shared log.
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

namespace input_test {

using Log = std::vector<std::string>;

class RecordingTouchDelegate : public cocos2d::CCTouchDelegate {
 public:
  RecordingTouchDelegate(std::string name, Log* log, bool claims = true)
      : m_name(std::move(name)), m_log(log), m_claims(claims) {}

  // Runs inside the named handler, before it logs ("began", "moved", ...).
  std::function<void(const std::string& handler)> onCall;

  // The return value is the claim: false refuses the touch, so its later phases are not sent here.
  bool ccTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*) override {
    record("began");
    return m_claims;
  }
  void ccTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) override { record("moved"); }
  void ccTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*) override { record("ended"); }
  void ccTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) override { record("cancelled"); }
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent*) override {
    record("s-began" + count(touches));
  }
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent*) override {
    record("s-moved" + count(touches));
  }
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent*) override {
    record("s-ended" + count(touches));
  }
  void ccTouchesCancelled(cocos2d::CCSet* touches, cocos2d::CCEvent*) override {
    record("s-cancelled" + count(touches));
  }

 private:
  // One touch adds nothing, while two give "s-beganx2".
  static std::string count(cocos2d::CCSet* touches) {
    return touches->count() == 1 ? "" : "x" + std::to_string(touches->count());
  }
  void record(const std::string& handler) {
    // Copy first: the hook may delete this delegate.
    auto hook = onCall;
    // After the hook only locals are used, so the entry is still written if the hook destroyed
    // this object.
    Log* log = m_log;
    const std::string entry = m_name + ":" + handler;
    if (hook) hook(handler);
    log->push_back(entry);
  }

  std::string m_name;
  Log* m_log;
  bool m_claims;
};

}  // namespace input_test
