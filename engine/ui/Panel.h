#pragma once
// The life cycle every panel, notice and message box of the game follows: made from a template under the
// active canvas, shown and hidden through its animator's "Show", "Hide" and "Close" triggers and "isShow"
// and "isHide" bools, and destroyed by an animation event at the end of its closing animation.
// data/animators/Panel.json is the standard controller for it; a panel's own controller may use any of
// those parameters (the ones it lacks are left alone).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine::anim {
class Animator;
}

namespace engine::ui {

class Panel final : public Component {
 public:
  ENGINE_TYPE_NAME("Panel")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Makes the template under `parent`, or under the active canvas (UiSystem::ActiveCanvas); the panel on
  // its root (added when the template has none). Nothing, and a log line, without a template or a canvas.
  static Panel* Open(std::string_view templateName, Transform* parent = nullptr);

  // Shown as soon as it starts (else it waits for Show).
  bool showOnStart = true;
  // The animation event that ends the panel.
  const std::string& destroyEvent() const { return destroyEvent_; }

  void Show();
  void Hide();
  // Plays the closing animation, whose event destroys the panel; a panel without one goes at once.
  void Close();
  bool isShown() const { return shown_; }
  bool isClosing() const { return closing_; }
  anim::Animator* animator() const;

  // Runs as the panel's object is destroyed, however that came about.
  UiEvent<> onDestroyed;

 private:
  bool Has(std::string_view parameter) const;
  std::string destroyEvent_ = "DestroyPanel";
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace engine::ui
