#pragma once
// A notice in one of the hub's styles. A prize notice carries its server message and a collect button,
// which pays once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/RefField.h"
#include "game/core/ServerDataStructures.h"

class QuickMessagePopup : public engine::Component {
 public:
  std::string_view typeName() const override { return "QuickMessagePopup"; }
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Ref<engine::GameObject> animator;
  engine::Ref<engine::GameObject> contentText;
  engine::Ref<engine::GameObject> contentImage;
  std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage;
  engine::Ref<engine::GameObject> buttonCollectValueText;

  void SetContent(const std::string& text, const std::string& image);
  const std::string& text() const { return text_; }
  const std::string& image() const { return image_; }
  const std::string& collectValueText() const { return collectValue_; }

  void SetShowAnimTypeIndex(int index);
  int showAnimType() const { return showAnimType_; }
  void Hide();
  void CollectButton();
  bool collectPressed() const { return collectPressed_; }
  void DestroyEvent();

 private:
  std::string text_, image_, collectValue_;
  int showAnimType_ = 0;
  bool collectPressed_ = false;
};
