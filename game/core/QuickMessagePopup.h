#pragma once
// A notice in one of the hub's styles. A prize notice carries its server message and a collect button,
// which pays once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/RefField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ServerDataStructures.h"

class QuickMessagePopup : public engine::Component {
 public:
  ENGINE_TYPE_NAME("QuickMessagePopup")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Text> contentText;
  engine::Ref<engine::ui::Image> contentImage;
  std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage;
  engine::Ref<engine::ui::Text> buttonCollectValueText;
  // The collect button itself, switched off after its first press.
  engine::Ref<engine::ui::Button> collectButton;

  void SetContent(const std::string& text, const std::string& image);
  std::string text() const;

  void SetShowAnimTypeIndex(int index);
  int showAnimType() const;
  void Hide();
  void CollectButton();
  bool collectPressed() const { return collectPressed_; }
  void DestroyEvent();

 private:
  bool collectPressed_ = false;
  int showAnimType_ = 0;
};
