/*
 * Builds one item tile and turns the owned item into what the tile shows. Create fills in the
 * item, the equipped flag and the panel, which have to be there when Start runs SetupItem. FaceOf
 * works out the bar and the text from the item and its catalog entry without touching a tile, and
 * SetupItem then writes them to the images and the text. A tap is passed on to the window that the
 * tile is linked to.
 */
#include "game/panel/equipment/EquipmentItem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/panel/ConditionBar.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItemSelect.h"

using engine::Field;
using ItemType = StoreManager::ItemType;

void EquipmentItem::Visit(engine::FieldVisitor& v) {
  Field(v, "itemImage", itemImage);
  Field(v, "progressConditionImage", progressConditionImage);
  Field(v, "progressConditionColors", progressConditionColors);
  Field(v, "amountText", amountText);
  Field(v, "animator", animator);
  Field(v, "isEquipedItem", isEquipedItem);
}

void EquipmentItem::Awake() {
  RegisterHandler("ShowDetailItemPanel", [this] { ShowDetailItemPanel(); });
  if (!animator) animator = gameObject()->GetComponent<engine::anim::Animator>();
}

EquipmentItem* EquipmentItem::Create(const engine::Template& tileTemplate, engine::Transform* container,
                                     std::shared_ptr<PlayerDataManager::PlayerItem> item, bool isEquiped,
                                     GamePanel* panel) {
  engine::GameObject* g = engine::Instantiate(tileTemplate, container);
  auto* tile = g ? g->GetComponentInChildren<EquipmentItem>(true) : nullptr;
  if (!tile) {
    if (g) engine::Destroy(g);
    return nullptr;
  }
  tile->itemSlot = std::move(item);
  tile->isEquipedItem = isEquiped;
  tile->gamePanel = panel;
  return tile;
}

void EquipmentItem::Start() { SetupItem(); }

// A missing panel, angler, set or feeder ends the chain with 0, which FaceOf turns into an empty
// groundbait bar instead of a division by zero.
float EquipmentItem::SelectedSetFeederWeight(const GamePanel* panel) {
  auto* angler = panel ? panel->playerManager.get() : nullptr;
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  auto feeder = set ? set->setFeeder->GetGameItem() : nullptr;
  return feeder ? feeder->feederItemDetail.weight : 0;
}

EquipmentItem::Face EquipmentItem::FaceOf(const PlayerDataManager::PlayerItem& item, bool isEquipedItem,
                                          float setFeederWeight) {
  // The bar starts as the item's condition and keeps it for each kind below that sets only a text.
  // Without the hub or a catalog entry this face is returned as it is, with no text.
  Face face{item.condition, {}};
  GameManager* hub = GameManager::Instance();
  auto catalog = item.GetGameItem();
  if (!hub || !catalog) return face;
  // With 75 left of 150 the share is 0.5; a whole of 0 gives 0.
  auto share = [](float part, float whole) { return whole > 0 ? part / whole : 0.0f; };
  switch (item.itemType) {
    case ItemType::Line:
      // The bar shows how much of the full length is left, not the condition; the text pairs the
      // catalog strength with the length left.
      face.bar = share(item.lenght, catalog->lineItemDetail.lenght);
      face.text = hub->ConvertWeight(catalog->lineItemDetail.strength, "F2") + " / " +
                  hub->ConvertLenghtWithUnitByMeter(item.lenght, "F2");
      break;
    case ItemType::Float: face.text = hub->ConvertWeightToGram(catalog->floatItemDetail.weight, "F1"); break;
    case ItemType::Weight: face.text = hub->ConvertWeightToGram(catalog->weightItemDetail.weight, "F1"); break;
    case ItemType::Hook: face.text = "#" + engine::Format::General(catalog->hookItemDetail.size); break;
    case ItemType::Groundbait:
      if (isEquipedItem) {
        // The set's groundbait against what its feeder takes.
        face.bar = share(item.amount, setFeederWeight);
        face.text = hub->ConvertWeightToGram(item.amount, "F0");
      } else {
        // Outside the set the same kind is measured against the pack's capacity: 0.5 left of 2
        // gives a bar of 0.25.
        face.bar = share(item.amount, catalog->groundbaitItemDetail.capacity);
        face.text = hub->ConvertWeight(item.amount, "F2");
      }
      break;
    case ItemType::RodSupport:
    case ItemType::Signalizer:
    case ItemType::FishFinder: face.text = item.name; break;
    // The text sets the weight of the fish inside against what the net takes, while the bar still
    // shows the net's condition.
    case ItemType::FishNet:
      face.text = hub->ConvertWeight(item.GetAllFishWeight(), "F2") + " / " +
                  hub->ConvertWeight(catalog->fishNetItemDetail.weight, "F2");
      break;
    default: face.text = engine::Format::General(item.amount); break;
  }
  return face;
}

void EquipmentItem::SetupItem() {
  const PlayerDataManager::PlayerItem* item = itemSlot.get();
  if (!item) return;
  // An item that is out counts as in use as well as one on the set. The parameter is checked first
  // because a tile's animator may not have it.
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("InUse"))
    a->SetBool("InUse", isEquipedItem || item->isOut);
  auto catalog = item->GetGameItem();
  if (engine::ui::Image* icon = itemImage.get()) {
    auto* sprites = engine::ui::SpriteRegistry::current();
    // The item's own icon is used only if the catalog names one and the registry has it; otherwise
    // the tile falls back to the shared picture of its kind under "Items/".
    bool own = catalog && !catalog->icon.empty() && sprites && sprites->Has(catalog->icon);
    icon->SetSprite(own ? catalog->icon : "Items/" + std::string(StoreManager::ItemTypeName(item->itemType)));
  }
  Face face = FaceOf(*item, isEquipedItem, SelectedSetFeederWeight(gamePanel.get()));
  SetCondition(face.bar);
  if (engine::ui::Text* text = amountText.get()) text->SetText(face.text);
}

void EquipmentItem::SetCondition(float condition) {
  ConditionBar::Show(progressConditionImage.get(), condition, progressConditionColors);
}

// The equipment window is asked first, and a tile linked to neither window ignores the tap.
void EquipmentItem::ShowDetailItemPanel() {
  if (EquipmentItemSelect* window = equipmentItemSelect.get()) {
    window->ShowItemDetails(itemSlot, isEquipedItem);
    return;
  }
  if (AccessoryItemSelect* window = accessoryItemSelect.get()) window->ShowItemDetails(itemSlot, isEquipedItem);
}
