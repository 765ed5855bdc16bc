#pragma once
// The one band rule of every condition bar of the panel (set slots, keep-net and fish-finder widgets, the
// accessory overlays): with n colours, lowest first, a value takes colour i for the highest i in 0..n-1
// with value > i / n. A value of 0 or less takes none, so the bar keeps the colour it had.
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {
class Image;
}

class ConditionBar {
 public:
  // The colour index of a value, or -1 for none.
  static int BandIndex(float value, size_t colourCount);
  // A keep net's fill: the colours read from the other end, so a fuller net takes a lower colour.
  // `fish` kilograms held of `capacity`; -1 for an empty net.
  static int CapacityBandIndex(float fish, float capacity, size_t colourCount);
  // Fill amount `value` and its band's colour (the colour stays when there is none).
  static void Show(engine::ui::Image* bar, float value, const std::vector<engine::Color>& colours);
};
