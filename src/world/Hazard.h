#pragma once
// A component's danger to the car: kind 7 kills in the Ragnarok mode, any
// kind raises the toxic meter on the poisonous stages.
class Hazard {
 public:
  explicit Hazard(int kind) : kind(kind) {}
  virtual ~Hazard() = default;
  int kind;
};
