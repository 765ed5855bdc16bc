#pragma once
// The base of every widget a player can use: interactable or not (also through the canvas groups above),
// its look per state (normal, highlighted, pressed, selected, disabled) by tinting its target graphic or by
// triggers on its animator, and its place in keyboard and gamepad navigation.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {


class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, Animation = 2 };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    void Visit(FieldVisitor& v);
  };
  struct AnimationTriggers {
    std::string normal = "Normal", highlighted = "Highlighted", pressed = "Pressed", selected = "Selected",
                disabled = "Disabled";
    void Visit(FieldVisitor& v);
  };
  struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    void Visit(FieldVisitor& v);
  };

  ENGINE_TYPE_NAME("Selectable")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Its own flag and every canvas group above allow it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  AnimationTriggers animationTriggers;
  Navigation navigation;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g);

  // Makes this the event system's selected object.
  void Select();
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }

  // The selectable that navigation reaches in a direction: the explicit one, or the nearest active,
  // interactable one whose centre lies that way. Nothing when there is none.
  Selectable* FindSelectable(Vector2 direction) const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;

  // Shows the current state again (the interface system calls it after groups changed, with what the groups
  // above allow, which it knows from its walk).
  void RefreshState();
  void RefreshState(bool groupsAllow);

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;

 protected:
  virtual void DoStateTransition(SelectionState state);
  SelectionState StateFor(bool interactable) const;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownValid_ = false;
  bool registered_ = false;
};

}  // namespace engine::ui
