#pragma once
// The interface events a component can answer: derive from the handler and the event system calls it.
//   class DragTile : public engine::Component, public engine::ui::IBeginDragHandler, ... { ... };
// An event goes to every active and enabled component of the object that handles it.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

#define FISHING_UI_HANDLER(Name, Method, Data) \
  class Name {                                 \
   public:                                     \
    virtual ~Name() = default;                 \
    virtual void Method(Data& eventData) = 0;  \
  }

FISHING_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData);
FISHING_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData);
FISHING_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData);
FISHING_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData);
FISHING_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData);
FISHING_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData);
FISHING_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData);
FISHING_UI_HANDLER(IDragHandler, OnDrag, PointerEventData);
FISHING_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData);
FISHING_UI_HANDLER(IDropHandler, OnDrop, PointerEventData);
FISHING_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData);
FISHING_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData);
FISHING_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData);
FISHING_UI_HANDLER(IMoveHandler, OnMove, AxisEventData);
FISHING_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData);
FISHING_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData);

#undef FISHING_UI_HANDLER

namespace events {

template <class H>
bool Handles(const GameObject* g) {
  if (!g) return false;
  for (auto& c : g->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// Calls the handler on every active, enabled component of the object that has it; true when any did.
template <class H, class E>
bool Execute(GameObject* g, E& data, void (H::*method)(E&)) {
  if (!g) return false;
  // Gathered first: a handler may add or remove components while the others wait.
  std::array<Ref<Component>, 8> found;
  size_t n = 0;
  for (auto& c : g->components())
    if (n < found.size() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) found[n++] = c.get();
  for (size_t i = 0; i < n; ++i) {
    Component* c = found[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    (dynamic_cast<H*>(c)->*method)(data);
  }
  return n > 0;
}

// The object itself or the nearest one above it that handles the event.
template <class H>
GameObject* GetEventHandler(GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    if (Handles<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Sends the event to the nearest handler at or above the object; that object, or nothing.
template <class H, class E>
GameObject* ExecuteHierarchy(GameObject* g, E& data, void (H::*method)(E&)) {
  GameObject* h = GetEventHandler<H>(g);
  if (h) Execute<H>(h, data, method);
  return h;
}

}  // namespace events
}  // namespace engine::ui
