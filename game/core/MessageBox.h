#pragma once
// A message box: a text and either a close control or yes and no buttons, each with an option code that
// says what pressing it does.
#include <string>
#include <string_view>

#include "engine/core/RefField.h"

class MessageBox : public engine::Component {
 public:
  std::string_view typeName() const override { return "MessageBox"; }
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::GameObject> messageText;
  engine::Ref<engine::GameObject> animator;
  engine::Ref<engine::GameObject> closeText;
  engine::Ref<engine::GameObject> optionsPanel;
  std::string yesButtonCode;
  std::string noButtonCode;

  void SetText(const std::string& text);
  const std::string& text() const { return text_; }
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
  std::string text_;
  bool closing_ = false;
};
