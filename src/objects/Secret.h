#pragma once
// The hidden bonus of a track component. It pays once: the first finding
// flips the flag, every later one is ignored.
class Secret {
 public:
  virtual ~Secret() = default;

  // True only at the first finding.
  bool markFound() {
    if (found) return false;
    found = true;
    return true;
  }
  bool isFound() const { return found; }

 private:
  bool found = false;
};

// A component's danger to the car: kind 7 kills in the Ragnarok mode, any
// kind raises the toxic meter on the poisonous stages.
class Hazard {
 public:
  explicit Hazard(int kind) : kind(kind) {}
  virtual ~Hazard() = default;
  int kind;
};
