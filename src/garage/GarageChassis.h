#pragma once
// The chassis picture on the workbench with its mounting slots as children.
#include <vector>

#include "garage/GaragePart.h"

class LibChassis;
class PartSlot;

class GarageChassis : public GaragePart {
 public:
  // Null when the record is null or its picture cannot be loaded.
  static GarageChassis* create(LibChassis* record, Delegate* delegate);
  GaragePart* createCopy() override;
  // Blinks dark grey twice when animated; a chassis does not spin.
  void refresh(bool animate) override;
  GarageChassis* copy();

  LibChassis* getChassis() const;
  float getImageScale() const;

  PartSlot* findSlot(int kind, int index) const;
  // The first slot of the part's kind whose box holds `point` (chassis frame).
  PartSlot* findSlotAt(const cocos2d::CCPoint& point, const GaragePart* part) const;
  void clearSlotHighlights();
  const std::vector<PartSlot*>& getSlots() const { return slots; }

 private:
  using GaragePart::GaragePart;
  void createSlots();

  std::vector<PartSlot*> slots;  // children, in the record's slot order
};
