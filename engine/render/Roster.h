#pragma once
// The renderer's list of one kind of component: a component joins when it is enabled and leaves when it is
// disabled, so a frame walks exactly what can be drawn instead of the whole world. The component keeps its
// own place in the list (`slot`), so leaving is one swap with the last entry.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine::render {

struct RosterSlot {
  int index = -1;
};

template <class T>
class Roster {
 public:
  void Add(T* item, RosterSlot& slot) {
    if (slot.index >= 0) return;
    slot.index = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(RosterSlot& slot) {
    int i = slot.index;
    if (i < 0 || i >= static_cast<int>(items_.size()) || slots_[i] != &slot) return;
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    slots_[i]->index = i;
    items_.pop_back();
    slots_.pop_back();
    slot.index = -1;
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  // The entries in the order they were made, into `out` (whose memory is kept).
  void SortedByCreation(std::vector<T*>& out) const {
    out.assign(items_.begin(), items_.end());
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->serial() < b->serial(); });
  }

 private:
  std::vector<T*> items_;
  std::vector<RosterSlot*> slots_;
};

}  // namespace engine::render
