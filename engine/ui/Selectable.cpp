/*
 * Turns pointer, selection and interactability changes into one visible state, and moves the
 * selection between widgets. The event handlers only record flags and call RefreshState, which
 * reduces them to a state through StateFor and passes it to DoStateTransition when it differs from
 * the one last shown. While enabled, a widget is listed with the UiSystem, and that list is what
 * FindSelectable searches when OnMove needs a neighbour. Selection itself belongs to the
 * EventSystem: Select only asks for it, and selected_ follows from OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Selectable::ColorBlock::Visit(FieldVisitor& v) {
  Field(v, "normalColor", normalColor);
  Field(v, "highlightedColor", highlightedColor);
  Field(v, "pressedColor", pressedColor);
  Field(v, "selectedColor", selectedColor);
  Field(v, "disabledColor", disabledColor);
  Field(v, "colorMultiplier", colorMultiplier);
}

void Selectable::AnimationTriggers::Visit(FieldVisitor& v) {
  Field(v, "normal", normal);
  Field(v, "highlighted", highlighted);
  Field(v, "pressed", pressed);
  Field(v, "selected", selected);
  Field(v, "disabled", disabled);
}

void Selectable::Navigation::Visit(FieldVisitor& v) {
  Field(v, "mode", mode);
  Field(v, "selectOnUp", selectOnUp);
  Field(v, "selectOnDown", selectOnDown);
  Field(v, "selectOnLeft", selectOnLeft);
  Field(v, "selectOnRight", selectOnRight);
}

// Only authored settings are visited. The pointer, selection and shown-state flags are left out,
// so they start from their defaults.
void Selectable::Visit(FieldVisitor& v) {
  Field(v, "interactable", interactable_);
  Field(v, "transition", transition);
  Field(v, "colors", colors);
  Field(v, "animationTriggers", animationTriggers);
  Field(v, "navigation", navigation);
  Field(v, "targetGraphic", targetGraphic_);
}

void Selectable::Awake() {
  RequireRect(gameObject());
  // A graphic that was already set wins; the one on the same object is just the default.
  if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (auto* s = UiSystem::current(); s && !registered_) {
    s->AddSelectable(this);
    registered_ = true;
  }
  RefreshState();
}

void Selectable::OnDisable() {
  // registered_ pairs each removal with an earlier addition, so a widget enabled while there was
  // no UiSystem is not removed from a list it never joined.
  if (auto* s = UiSystem::current(); s && registered_) s->RemoveSelectable(this);
  registered_ = false;
  pointerInside_ = pointerDown_ = false;
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
    es->SetSelectedGameObject(nullptr);
  selected_ = false;
  // Forgetting the shown state makes the next RefreshState apply its look even if it equals the
  // last one. The normal look is then applied directly, because RefreshState does nothing for a
  // widget that is not active and enabled.
  shownValid_ = false;
  DoStateTransition(SelectionState::Normal);
}

void Selectable::SetInteractable(bool v) {
  if (v == interactable_) return;
  interactable_ = v;
  // A widget that can no longer be used gives up the selection before its look is refreshed.
  if (!v) {
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && InheritedGroupState(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const { return StateFor(IsInteractable()); }

// The order of the tests is the priority. A widget that is hovered, selected and held shows
// Pressed; on release it falls back to Selected, and it shows Highlighted only once it is
// deselected with the pointer still inside. Disabled hides all of these, but the flags keep their
// values underneath.
Selectable::SelectionState Selectable::StateFor(bool interactable) const {
  if (!interactable) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The tint lives on the graphic, so the old one is set back to white or it would keep the look
  // of the last state.
  if (Graphic* old = targetGraphic_.get()) old->SetStateTint(Color::white());
  targetGraphic_ = g;
  // The state may be unchanged, but the new graphic has not received its tint yet; without this
  // the refresh would stop at the comparison with shown_.
  shownValid_ = false;
  RefreshState();
}

void Selectable::RefreshState() {
  // The active test comes first to spare an inactive widget the lookup through its groups.
  if (isActiveAndEnabled()) RefreshState(InheritedGroupState(gameObject()).interactable);
}

void Selectable::RefreshState(bool groupsAllow) {
  if (!isActiveAndEnabled()) return;
  SelectionState s = StateFor(interactable_ && groupsAllow);
  // Only a change is shown: an animation transition would restart its trigger on every refresh.
  if (shownValid_ && s == shown_) return;
  shown_ = s;
  shownValid_ = true;
  DoStateTransition(s);
}

void Selectable::DoStateTransition(SelectionState state) {
  switch (transition) {
    case Transition::None: break;
    case Transition::ColorTint: {
      Graphic* g = targetGraphic_.get();
      if (!g) break;
      Color c = colors.normalColor;
      if (state == SelectionState::Highlighted) c = colors.highlightedColor;
      else if (state == SelectionState::Pressed) c = colors.pressedColor;
      else if (state == SelectionState::Selected) c = colors.selectedColor;
      else if (state == SelectionState::Disabled) c = colors.disabledColor;
      g->SetStateTint(c * colors.colorMultiplier);
      break;
    }
    case Transition::Animation: {
      // The animator is taken from the widget's own object, not from the target graphic's.
      auto* a = gameObject()->GetComponent<anim::Animator>();
      if (!a || !a->controller()) break;
      const AnimationTriggers& t = animationTriggers;
      // All five triggers are cleared before one is set. Otherwise a trigger that no transition
      // has consumed yet, such as highlighted just before a quick press, could still fire after
      // the newer one. Triggers the controller does not have are skipped.
      for (const std::string* name : {&t.normal, &t.highlighted, &t.pressed, &t.selected, &t.disabled})
        if (a->HasParameter(*name)) a->ResetTrigger(*name);
      const std::string& want = state == SelectionState::Highlighted ? t.highlighted
                                : state == SelectionState::Pressed   ? t.pressed
                                : state == SelectionState::Selected  ? t.selected
                                : state == SelectionState::Disabled  ? t.disabled
                                                                     : t.normal;
      if (a->HasParameter(want)) a->SetTrigger(want);
      break;
    }
  }
}

void Selectable::Select() {
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // With navigation mode None a press still shows as pressed but does not take the selection.
  if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
  // Recorded even when the widget is not interactable: StateFor tests that first, so the look
  // stays Disabled.
  pointerDown_ = true;
  RefreshState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  RefreshState();
}
void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  RefreshState();
}
void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  RefreshState();
}

void Selectable::OnMove(AxisEventData& e) {
  Selectable* next = nullptr;
  switch (e.moveDir) {
    case MoveDirection::Left: next = FindSelectableOnLeft(); break;
    case MoveDirection::Right: next = FindSelectableOnRight(); break;
    case MoveDirection::Up: next = FindSelectableOnUp(); break;
    case MoveDirection::Down: next = FindSelectableOnDown(); break;
    case MoveDirection::None: break;
  }
  // The event is used only when there is somewhere to go; otherwise it stays unused.
  if (next) {
    next->Select();
    e.Use();
  }
}

// Scans every registered widget and keeps the best score, measured between the centres of the
// screen rectangles. Going right from (0, 0), a centre at (100, 0) scores 100 / 10000 = 0.01 and
// one at (100, 100) scores 100 / 20000 = 0.005, so the first wins. One at (50, 50) also scores
// 0.01; on such a tie the widget listed earlier is kept.
Selectable* Selectable::FindSelectable(Vector2 dir) const {
  auto* ui = UiSystem::current();
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!ui || !rt) return nullptr;
  dir = dir.Normalized();
  Vector2 from = rt->screenRect().center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : ui->selectables()) {
    // Mode None also takes a widget out of reach of this search, not just out of moving onward
    // itself.
    if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None)
      continue;
    auto* srt = s->gameObject()->GetComponent<RectTransform>();
    if (!srt) continue;
    Vector2 to = srt->screenRect().center() - from;
    float along = Vector2::Dot(dir, to);
    // Drops what lies behind or exactly sideways. A widget with the same centre gives 0 and is
    // dropped too, which keeps the division below from dividing by zero.
    if (along <= 0) continue;
    // Nearer and straighter ahead scores higher: the projection over the squared distance.
    float score = along / to.SqrMagnitude();
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

// An explicit neighbour is returned as set, without the tests of FindSelectable, and may be null.
// Horizontal mode answers only left and right, Vertical only up and down, and Automatic all four.
Selectable* Selectable::FindSelectableOnLeft() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable({-1, 0});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable({1, 0});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable({0, 1});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic)
    return FindSelectable({0, -1});
  return nullptr;
}

}  // namespace engine::ui
