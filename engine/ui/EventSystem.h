#pragma once
// Turns pointer and navigation input into interface events, in frame step 1.
//
// Per pointer and frame: the top-most raycast target under it (UiSystem::Raycast) gets pointer-enter, and
// the objects it left get pointer-exit; a press goes to the nearest pointer-down handler at or above it
// (or the nearest click handler), and the nearest drag handler is noted; once the pointer has moved the
// drag threshold (10 pixels) from the press, the drag handler gets begin-drag and then drag on every move;
// a release sends pointer-up, then click (only when no drag began and the release is over the pressed
// object), drop, and end-drag. A touch that ends sends its exits after all that.
//
// The drag stays with the object that took it whatever happens to the hierarchy (re-parenting a dragged
// tile keeps the drag). A drag handler above a widget that does not drag (a button in a scroll view) takes
// the drag; a handler may also pass its drag up (PointerEventData::PassDragToParent).
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiInput.h"

namespace engine::ui {

class UiSystem;

class EventSystem final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Interface; }
  EventSystem();
  static EventSystem* current();

  // Pixels a pointer must move from its press before a drag begins.
  float dragThreshold = 10;
  // Two presses on one object within this many real seconds count as a double click.
  float doubleClickTime = 0.3f;
  bool sendNavigationEvents = true;

  // The built-in scripted input, used unless another source is set.
  ScriptedUiInput& scriptedInput() { return scripted_; }
  // Another source (the input service); nothing goes back to the scripted one. Not owned.
  void SetInputSource(UiInputSource* source) { source_ = source; }

  GameObject* currentSelectedGameObject() const;
  void SetSelectedGameObject(GameObject* g);
  // Selected by the first navigation move when nothing is selected.
  GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
  void SetFirstSelectedGameObject(GameObject* g) { firstSelected_ = g; }

  // Whether the pointer is over an interface graphic that takes raycasts (-1: any pointer). World input
  // asks this before acting on a tap.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The pointer's event data, or nothing when the pointer is unknown.
  const PointerEventData* pointerData(int pointerId = 0) const;

  // One frame of input. The frame calls it; tools and benchmarks may call it directly.
  void Process();
  void PollInput() override { Process(); }

 private:
  struct PointerRecord {
    PointerEventData data;
    bool wasPressed = false;
    bool hasPosition = false;
  };
  void ProcessPointer(const PointerState& state, PointerRecord& record, UiSystem* ui);
  void Hover(PointerEventData& d, GameObject* over);
  void Press(PointerEventData& d, GameObject* over);
  void Drag(PointerEventData& d);
  void Release(PointerEventData& d, GameObject* over);
  template <class H>
  void SendDrag(PointerEventData& d, void (H::*method)(PointerEventData&));
  void ProcessNavigation(const NavigationState& n);

  ScriptedUiInput scripted_;
  UiInputSource* source_ = nullptr;
  std::map<int, PointerRecord> pointers_;
  std::vector<PointerState> states_;
  std::vector<Ref<GameObject>> chain_;
  Ref<GameObject> selected_;
  Ref<GameObject> firstSelected_;
  bool selecting_ = false;
};

}  // namespace engine::ui
