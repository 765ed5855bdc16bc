#pragma once
// The card a tap on a tile opens: one owned item, or the selected set's own item, with its name, icon,
// amount, condition, the rows that matter for its kind in the player's units and language, and its
// sub-type. It deletes the item, and sends a worn one to the repair screen.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"
#include "game/panel/PanelLinks.h"

class GamePanel;

class EquipmentItemDetail : public engine::Component, public ItemDetailLink {
 public:
  ENGINE_TYPE_NAME("EquipmentItemDetail")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> itemNameText;
  engine::Ref<engine::ui::Image> itemIconImage;
  engine::Ref<engine::ui::Text> itemTypeText;
  engine::Ref<engine::ui::Text> itemSizeText;
  engine::Ref<engine::ui::Text> itemAmountText;
  engine::Ref<engine::ui::Text> itemConditionText;
  engine::Ref<engine::ui::Text> itemLenghtText;
  engine::Ref<engine::ui::Text> itemWeightText;
  engine::Ref<engine::ui::Text> itemStrenghtText;
  engine::Ref<engine::ui::Text> itemRodCWText;
  engine::Ref<engine::ui::Text> itemForFishText;
  std::shared_ptr<PlayerDataManager::PlayerItem> itemSlot;
  bool isEquipedItem = false;
  engine::Ref<GamePanel> currentGamePanel;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::GameObject> fixButton;

  // The window's tap on a tile: an open card closes (a second tap on the same item ends there), otherwise
  // a new card for the item under the game panel becomes `current`. Nothing while a tutorial runs.
  static EquipmentItemDetail* Toggle(engine::Ref<EquipmentItemDetail>& current, const engine::Template* detailTemplate,
                                     GamePanel* panel, const std::shared_ptr<PlayerDataManager::PlayerItem>& item,
                                     bool isEquipedItem);

  void SetupItem();
  // ItemDetailLink: the closing animation, whose end destroys the card.
  void Close() override;
  void DeleteItem();
  void FixItem();

  // " <color=red>-" and the shortfall of `current` against `full` ("F2", in the stored unit), or nothing
  // when there is none.
  static std::string DifferenceText(float current, float full);
  // The repair button shows for a worn item of any kind but bait.
  static bool ShowsFixButton(const PlayerDataManager::PlayerItem& item);

 private:
  void SetRow(engine::ui::Text* row, std::string_view key, const std::string& value);
  static void HideRow(engine::ui::Text* row);
  void SetKindRows(const PlayerDataManager::PlayerItem& item, const GameItem& catalog);
  std::shared_ptr<PlayerDataManager::PlayerSet> SelectedSet() const;
  bool closing_ = false;
};
