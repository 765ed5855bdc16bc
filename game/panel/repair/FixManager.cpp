/*
 * Opens the repair dialogs that the records ask for and closes the screen after them. Start reads
 * the hand-over once and puts the dialogs under itemContainer. Update watches that container: as
 * soon as it has no children, the hub is asked to unload the scene. A hand-over with nothing to
 * repair therefore closes the screen by itself.
 */
#include "game/panel/repair/FixManager.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/repair/ItemDamageMessage.h"

using engine::Field;

namespace Ostrel::player {

void FixManager::Visit(engine::FieldVisitor& v) {
  Field(v, "itemDamageMessageTemplate", itemDamageMessageTemplate);
  Field(v, "itemContainer", itemContainer);
}

::ItemDamageMessage* FixManager::MakeDialog() {
  const engine::Template* t = itemDamageMessageTemplate.Get();
  engine::Transform* container = itemContainer.get();
  engine::GameObject* g = t && container ? engine::Instantiate(*t, container) : nullptr;
  auto* dialog = g ? g->GetComponentInChildren<::ItemDamageMessage>(true) : nullptr;
  // An instance without a dialog is destroyed, since as a child of the container it would keep the
  // screen open.
  if (!dialog && g) engine::Destroy(g);
  return dialog;
}

void FixManager::Start() {
  playerManager = engine::FindObjectOfType<PlayerManager>();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return;
  switch (records->fixType) {
    case FixType::OnDamagedInSet:
      // Only items at exactly 0 get a dialog here; worn but usable ones are passed over. A set
      // with a broken rod and a broken reel opens two.
      if (auto set = records->GetPlayerSetByIndex(records->setToFixItem))
        for (auto& item : set->GetSetItems())
          if (item && !item->IsNull() && item->condition == 0)
            if (::ItemDamageMessage* dialog = MakeDialog()) dialog->Setup(item);
      break;
    case FixType::OnSelectedSetItem:
      if (records->setItemToFix)
        if (::ItemDamageMessage* dialog = MakeDialog()) dialog->Setup(records->setItemToFix);
      break;
    case FixType::OnSelectedInventoryItem:
      if (records->inventoryItemToFix)
        if (::ItemDamageMessage* dialog = MakeDialog()) dialog->SetupInventoryItem(records->inventoryItemToFix);
      break;
  }
}

void FixManager::Update() {
  engine::Transform* container = itemContainer.get();
  // closing_ lets the unload be requested only once, though Update keeps running.
  if (closing_ || (container && !container->children().empty())) return;
  GameManager* hub = GameManager::Instance();
  // The screen's own opening may still be finishing: the hub takes the close once it is through.
  if (!hub || hub->IsSceneOperationUnderWay()) return;
  closing_ = true;
  hub->UnloadAddectiveScene();
}

}  // namespace Ostrel::player
