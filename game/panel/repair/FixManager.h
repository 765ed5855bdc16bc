#pragma once
// The repair screen "Fix", opened on top of the location after a rod or reel broke under full load or from
// an item's detail. It reads the hand-over the opener left in the records and shows one repair dialog per
// item to repair; when the last dialog is gone it closes itself.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "game/core/FixType.h"

class ItemDamageMessage;

namespace Ostrel::player {

class PlayerManager;

class FixManager : public engine::Component {
 public:
  using FixType = ::FixType;

  ENGINE_TYPE_NAME("FixManager")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  engine::TemplateRef itemDamageMessageTemplate;
  engine::Ref<engine::Transform> itemContainer;
  engine::Ref<PlayerManager> playerManager;

 private:
  ::ItemDamageMessage* MakeDialog();
  bool closing_ = false;
};

}  // namespace Ostrel::player
