#pragma once
// Ends the cast while fishing: with a hooked fish it breaks the line, otherwise it reels the line in at
// once (a biting fish escapes). It shows itself only while the angler fishes and no tutorial runs.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "game/fishing/PlayerManager.h"

class CutLineButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME("CutLineButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  engine::Ref<engine::GameObject> cutLineContent;

  void CutLinePress();
};
