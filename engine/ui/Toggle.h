#pragma once
// An on-off switch: a click or submit flips it, its graphic (a checkmark) shows while it is on, and its
// change event reports the new state. In a group at most one toggle is on; unless the group allows it, the
// last one on cannot be switched off.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ENGINE_TYPE_NAME("Toggle")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool isOn() const { return isOn_; }
  // Sets the state and sends the change event when it changed.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.get(); }

  UiEvent<bool> onValueChanged;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowState();
  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

class ToggleGroup final : public Component {
 public:
  ENGINE_TYPE_NAME("ToggleGroup")
  void Visit(FieldVisitor& v) override;

  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* on, bool notify);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
