#pragma once
// The short line shown under the player header (the shop's "bought" line); its animation ends it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

class PopupMessage : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PopupMessage")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Ref<engine::ui::Text> popupMsgText;

  void Setup(const std::string& msgText);
  // The end of its animation.
  void Destroy();
};
