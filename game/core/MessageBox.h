#pragma once
// A message box: a text and either a close control or yes and no buttons, each with an option code that
// says what pressing it does.
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

class MessageBox : public engine::Component {
 public:
  ENGINE_TYPE_NAME("MessageBox")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Text> messageText;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Text> closeText;
  engine::Ref<engine::GameObject> optionsPanel;
  std::string yesButtonCode;
  std::string noButtonCode;

  void SetText(const std::string& text);
  std::string text() const;
  void SetOptions(const std::string& yesCode, const std::string& noCode);
  void YesButtonOption();
  void NoButtonOption();
  // The hub's close: a box that shows its options stays.
  void Close();
  // The end of the close animation.
  void Destroy();
  // The close animation was asked for.
  bool closing() const { return closing_; }

 private:
  bool OptionsShown() const;
  void CloseBox();
  // Acts on a pressed code; `yes` tells the two buttons apart.
  void ActOnCode(const std::string& code, bool yes);
  bool closing_ = false;
};
