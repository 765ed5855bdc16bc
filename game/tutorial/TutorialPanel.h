#pragma once
// The lesson panel: the lesson's number out of all and its text, with a button that asks whether to leave
// the tutorial. A new label replays the panel's appearance and its sound.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

namespace Ostrel::tutorial {

class TutorialPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TutorialPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> labelText;
  engine::Ref<engine::ui::Text> lessonText;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::audio::AudioSource> audioSource;

  void SetLabelText(const std::string& text);
  void SetLessonText(const std::string& text);
  // The panel's close button: the hub's tutorial asks its closing question.
  void CloseTutorialButton();

 private:
  void Show();
};

}  // namespace Ostrel::tutorial
