/*
 * Turns polled pointer and navigation state into handler calls on interface objects. Process reads
 * the input source, sends every reported pointer through ProcessPointer, retires the pointers that
 * have vanished, and handles navigation last. ProcessPointer raycasts, then finds press and
 * release edges and passes them to Hover, Press, Drag and Release. The records in pointers_ keep
 * hover, press and drag state between calls, so clicks and drags are pieced together over several
 * frames.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

using events::Execute;
using events::ExecuteHierarchy;
using events::GetEventHandler;

EventSystem::EventSystem() = default;

EventSystem* EventSystem::current() {
  return Service<EventSystem>();
}

// A selected object that is inactive reads as no selection, but selected_ keeps it, so it counts
// again once it is active.
GameObject* EventSystem::currentSelectedGameObject() const {
  GameObject* g = selected_.get();
  return g && g->activeInHierarchy() ? g : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
  // A select or deselect handler that selects again would loop.
  if (selecting_) return;
  GameObject* old = selected_.get();
  if (old == g) return;
  selecting_ = true;
  BaseEventData data;
  if (old) Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // Changed between the two events, so a deselect handler still finds the old object selected and
  // a select handler finds the new one.
  selected_ = g;
  if (g) Execute<ISelectHandler>(g, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

// A negative id asks about all pointers together.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, r] : pointers_)
    if ((pointerId < 0 || id == pointerId) && r.data.pointerEnter) return true;
  return false;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Process() {
  UiSystem* ui = UiSystem::current();
  if (!ui) return;
  UiInputSource* source = source_ ? source_ : &scripted_;
  states_.clear();
  source->ReadPointers(states_);
  for (const PointerState& s : states_) {
    PointerRecord& r = pointers_[s.id];
    r.data.pointerId = s.id;
    ProcessPointer(s, r, ui);
  }
  // A pointer the source no longer reports has been lifted where it last was.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool reported = std::any_of(states_.begin(), states_.end(), [&](const PointerState& s) { return s.id == it->first; });
    if (!reported) {
      PointerState gone;
      gone.id = it->first;
      gone.position = it->second.data.position;
      gone.present = false;
      // Must run before the erase: the record holds the pressed, dragged and hovered objects that
      // are still owed their release and exit events.
      ProcessPointer(gone, it->second, ui);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  ProcessNavigation(source->ReadNavigation());
}

void EventSystem::ProcessPointer(const PointerState& s, PointerRecord& r, UiSystem* ui) {
  PointerEventData& d = r.data;
  // An absent pointer counts as not pressed, so one that vanishes in mid-press produces an up edge
  // and gets a Release.
  bool pressed = s.present && s.pressed;
  // What an earlier handler changed this frame (a dragged tile that stopped blocking) counts at once.
  ui->RefreshIfDirty();
  UiRaycastHit hit = ui->Raycast(s.position);
  GameObject* over = hit.gameObject;
  // The first sighting has no earlier position to compare with; a zero delta avoids a false jump.
  d.delta = r.hasPosition ? s.position - d.position : Vector2{};
  d.position = s.position;
  r.hasPosition = true;
  d.scrollDelta = s.scroll;
  d.pointerCurrentRaycast = {Ref<GameObject>(over), hit.screenPosition, hit.depth, hit.sortingOrder};
  d.used = false;

  bool down = pressed && !r.wasPressed;
  bool up = !pressed && r.wasPressed;
  r.wasPressed = pressed;
  // A present pointer enters an object before pressing it. An absent one is released first and
  // sends its exits afterwards, in the Hover call with no object below.
  if (s.present) Hover(d, over);
  if (down) Press(d, over);
  if (pressed) Drag(d);
  if (up) Release(d, over);
  if (!s.present) Hover(d, nullptr);
  if (s.present && (s.scroll.x != 0 || s.scroll.y != 0) && over)
    ExecuteHierarchy<IScrollHandler>(over, d, &IScrollHandler::OnScroll);
}

void EventSystem::Hover(PointerEventData& d, GameObject* over) {
  if (!over) {
    // The list is moved out and the hover state cleared before the handlers run, so they already
    // see a pointer that is over nothing.
    auto left = std::move(d.hovered);
    d.hovered.clear();
    d.pointerEnter.reset();
    for (auto& h : left)
      if (GameObject* g = h.get()) Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
    return;
  }
  if (d.pointerEnter.get() == over) return;
  // The chain runs from the object up to its root. Moving from A to B inside one panel sends an
  // exit to A and an enter to B; the panel is in both chains and hears neither.
  chain_.clear();
  for (Transform* t = over->transform(); t; t = t->parent()) chain_.emplace_back(t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
    return std::find(list.begin(), list.end(), g) != list.end();
  };
  auto old = std::move(d.hovered);
  d.hovered = chain_;
  d.pointerEnter = over;
  // Exits first, from the deepest object up; then enters, likewise.
  for (auto& h : old)
    if (!contains(chain_, h))
      if (GameObject* g = h.get()) Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
  for (auto& c : chain_)
    if (!contains(old, c))
      if (GameObject* g = c.get()) Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Press(PointerEventData& d, GameObject* over) {
  d.eligibleForClick = true;
  // Drag runs right after Press in the same pass; a zero delta stops it from counting the movement
  // that led up to the press.
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  // Pressing anything that cannot be selected takes the selection away.
  if (GetEventHandler<ISelectHandler>(over) != currentSelectedGameObject()) SetSelectedGameObject(nullptr);

  // The nearest down handler takes the press, or failing that the nearest click handler. Release
  // clicks only if this object is also the click handler it finds, so a child that handles down
  // but not click keeps its parent from being clicked.
  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
  if (!press) press = GetEventHandler<IPointerClickHandler>(over);
  double now = Time::realtimeSinceStartup();
  if (press && press == d.pointerPress.get() && now - d.clickTime < doubleClickTime) ++d.clickCount;
  else d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = press;
  d.rawPointerPress = over;
  // Looked up apart from the press target, so a button in a scroll view can take the press while
  // the view takes the drag.
  d.pointerDrag = GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = d.pointerDrag.get())
    Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends a drag event and, while the receiver passes the drag on, moves pointerDrag to the next
// drag handler above and begins the drag there. With no handler left above, pointerDrag ends up
// null. The hop limit bounds the loop.
template <class H>
void EventSystem::SendDrag(PointerEventData& d, void (H::*method)(PointerEventData&)) {
  GameObject* target = d.pointerDrag.get();
  if (!target) return;
  d.passDrag_ = false;
  Execute<H>(target, d, method);
  for (int hops = 0; d.passDrag_ && hops < 64; ++hops) {
    d.passDrag_ = false;
    Transform* parent = target->transform()->parent();
    target = parent ? GetEventHandler<IDragHandler>(parent->gameObject()) : nullptr;
    d.pointerDrag = target;
    if (!target) return;
    Execute<IBeginDragHandler>(target, d, &IBeginDragHandler::OnBeginDrag);
    // After a pass out of OnDrag the new target still needs the current move. After one out of
    // OnBeginDrag, Drag sends that move itself, and sending it here too would deliver it twice.
    if constexpr (std::is_same_v<H, IDragHandler>) {
      if (!d.passDrag_) Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
    }
  }
}

void EventSystem::Drag(PointerEventData& d) {
  if (!d.pointerDrag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    Vector2 moved = d.position - d.pressPosition;
    // Measured from the press position, so slow movement adds up. Squares are compared to avoid a
    // root: with a threshold of 10, a move of (6, 8) gives 100, which is not below 100, and the
    // drag begins.
    if (d.useDragThreshold && moved.SqrMagnitude() < dragThreshold * dragThreshold) return;
    d.dragging = true;
    // A drag is not a click, wherever it ends.
    d.eligibleForClick = false;
    SendDrag(d, &IBeginDragHandler::OnBeginDrag);
  }
  // OnBeginDrag may have passed the drag on with no handler above to take it.
  if (!d.dragging || !d.pointerDrag) return;
  // The pressed object lost the pointer to another one's drag: it hears the release now.
  if (d.pointerPress && d.pointerPress != d.pointerDrag) {
    if (GameObject* press = d.pointerPress.get()) Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // Cleared so that Release does not send this object a second OnPointerUp.
    d.pointerPress.reset();
    d.rawPointerPress.reset();
  }
  SendDrag(d, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& d, GameObject* over) {
  // A click needs the same handler at both ends: pressing one button and releasing over another
  // clicks neither.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  if (GameObject* press = d.pointerPress.get()) {
    Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    if (d.eligibleForClick && press == clickHandler)
      Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
  }
  // Drop comes before end-drag, and pointerDrag is cleared after both, so the drop handler can
  // still read what was dragged.
  if (d.dragging && over) ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
  if (d.dragging)
    if (GameObject* drag = d.pointerDrag.get()) Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerDrag.reset();
  d.dragging = false;
}

void EventSystem::ProcessNavigation(const NavigationState& n) {
  if (!sendNavigationEvents) return;
  GameObject* sel = currentSelectedGameObject();
  if (n.moveX != 0 || n.moveY != 0) {
    if (!sel) {
      // With nothing selected, a move only selects the starting object; it is not also sent to it
      // as OnMove.
      if (GameObject* first = firstSelected_.get(); first && first->activeInHierarchy()) SetSelectedGameObject(first);
    } else {
      AxisEventData a;
      a.moveVector = {static_cast<float>(n.moveX), static_cast<float>(n.moveY)};
      // A tie goes to the horizontal axis, so a move of (1, 1) counts as Right.
      if (std::abs(n.moveX) >= std::abs(n.moveY)) a.moveDir = n.moveX > 0 ? MoveDirection::Right : MoveDirection::Left;
      else a.moveDir = n.moveY > 0 ? MoveDirection::Up : MoveDirection::Down;
      Execute<IMoveHandler>(sel, a, &IMoveHandler::OnMove);
    }
  }
  // Read again because the move may have changed the selection; a submit in the same frame then
  // goes to the new object.
  sel = currentSelectedGameObject();
  BaseEventData b;
  if (n.submit && sel) Execute<ISubmitHandler>(sel, b, &ISubmitHandler::OnSubmit);
  if (n.cancel && sel) Execute<ICancelHandler>(sel, b, &ICancelHandler::OnCancel);
}

}  // namespace engine::ui
