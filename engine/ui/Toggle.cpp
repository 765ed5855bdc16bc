/*
 * Keeps an on-off state in step with a graphic, a group and a change event. Clicks, submits and
 * the public setters all pass through Toggle::Set, which checks the group's rule, stores the
 * state, has the group switch the others off, updates the graphic and sends the event last. A
 * group lists its toggles while they are enabled. It writes their isOn_ directly when another one
 * comes on, which bypasses the keep-one check in Set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  Field(v, "isOn", isOn_);
  Field(v, "graphic", graphic_);
  Field(v, "group", group_);
  Field(v, "onValueChanged", onValueChanged.persistentCalls());
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->Add(this);
    // Settles the group without events: when several toggles are authored as on, the one enabled
    // last stays on.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowState();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->Remove(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
  // The old group must be left before group_ is overwritten, since it is found through that
  // reference.
  if (ToggleGroup* old = group_.get()) old->Remove(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->Add(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // The group's rules hold only while both the group and this toggle are active and enabled.
  bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that must keep one stays on.
  if (grouped && !on && !g->allowSwitchOff) {
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
    if (!otherOn) return;
  }
  isOn_ = on;
  // isOn_ is already set here, and the others send their off events before this toggle sends its
  // own.
  if (grouped && on) g->NotifyToggleOn(this, notify);
  ShowState();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.get()) g->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// ---------------------------------------------------------------------------------------------------------

void ToggleGroup::Visit(FieldVisitor& v) { Field(v, "allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Add(Toggle* t) {
  Ref<Toggle> r(t);
  if (std::find(toggles_.begin(), toggles_.end(), r) == toggles_.end()) toggles_.push_back(r);
}

void ToggleGroup::Remove(Toggle* t) {
  Ref<Toggle> r(t);
  // Dead references are dropped along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& x) { return x == r || !x; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // A copy, because a listener may enable, disable or regroup toggles and so change toggles_
  // during the loop.
  auto list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn()) continue;
    t->isOn_ = false;
    t->ShowState();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifts the keep-one rule for the loop; otherwise Set would refuse to switch off the last
  // toggle.
  allowSwitchOff = true;
  for (Toggle* t : ActiveToggles()) t->Set(false, notify);
  allowSwitchOff = keep;
}

}  // namespace engine::ui
