/*
 * Picks colour bands by testing thresholds from the highest index down, so the first one passed is
 * the highest.
 */
#include "game/panel/ConditionBar.h"

#include "engine/ui/Image.h"

int ConditionBar::BandIndex(float value, size_t colourCount) {
  int n = static_cast<int>(colourCount);
  // With 4 colours, 0.6 fails 3/4 and passes 2/4, giving 2.
  for (int i = n - 1; i >= 0; --i)
    if (value > static_cast<float>(i) / static_cast<float>(n)) return i;
  return -1;
}

int ConditionBar::CapacityBandIndex(float fish, float capacity, size_t colourCount) {
  int n = static_cast<int>(colourCount);
  // With 4 colours, 12 of 20 passes at i = 2 (10) and gives 1.
  for (int i = n - 1; i >= 0; --i)
    if (capacity / static_cast<float>(n) * static_cast<float>(i) < fish) return n - 1 - i;
  return -1;
}

void ConditionBar::Show(engine::ui::Image* bar, float value, const std::vector<engine::Color>& colours) {
  if (!bar) return;
  bar->SetFillAmount(value);
  int band = BandIndex(value, colours.size());
  if (band >= 0) bar->SetColor(colours[static_cast<size_t>(band)]);
}
