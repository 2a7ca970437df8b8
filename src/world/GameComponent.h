#pragma once
// A piece of track the spawners place on the road (bridge, pit, loop,
// building, block section...). It spans start to end on the road; the
// ground over it is its own.
#include <memory>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "world/Hazard.h"
#include "world/Secret.h"

class GameComponent : public cocos2d::CCNode {
 public:
  ~GameComponent() override;

  // An empty component spanning start..end (plain ground at the start height).
  static GameComponent* create(const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);

  // Start and end of the span on the road; a query at end x belongs to the next component.
  virtual const cocos2d::CCPoint& getStartPoint() const { return startPoint; }
  virtual const cocos2d::CCPoint& getEndPoint() const { return endPoint; }
  // Ground height over the component at world x.
  virtual float getHeightAt(float x) {
    (void)x;
    return startPoint.y;
  }
  // How much higher the road continues after the component than before it.
  virtual float getGroundOffset() { return 0.0f; }
  // The run is halted (pause screen, result): components with sound or smoke
  // stop them. Arrives every frame, so repeating a flag must be harmless.
  virtual void setPaused(bool paused) { (void)paused; }
  // A car body touched one of the component's bodies (loops count the ride).
  virtual void onCarContact(b2Body* body) { (void)body; }
  // Pits scale their basin depth by their liquid; plain ground has none.
  virtual float getLiquidScale() { return 0.0f; }
  // Sends its own geometry to GL again after the context was rebuilt (new
  // buffer names); components drawn by the engine alone have none.
  virtual void uploadVertexBuffers() {}

  // The section's last secret (its child); the car's finding goes to it.
  Secret* getSecret() { return secret; }
  Hazard* getHazard() { return hazard.get(); }
  // Keeps the secret (retained) until replaced or the component goes.
  void setSecret(Secret* s);
  void setHazard(std::unique_ptr<Hazard> h) { hazard = std::move(h); }

 protected:
  bool initSpan(const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);

  cocos2d::CCPoint startPoint;
  cocos2d::CCPoint endPoint;
  Secret* secret = nullptr;
  std::unique_ptr<Hazard> hazard;
};
