#pragma once
// One task row of a location card: what to catch, how far the player has come, and a checker once done.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

class TaskItemManager : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TaskItemManager")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  GameManager::FishingCountry::LocationTask currentTask;
  engine::Ref<engine::ui::Image> checkerImage;
  // Sprite names: [0] open, [1] done.
  std::vector<std::string> checkerSprites;
  engine::Ref<engine::ui::Text> descriptionText;
  engine::Ref<engine::ui::Text> valuesText;
  std::string countryName;
  int32_t locationIndex = 0;
  int32_t taskIndex = 0;

  // "progress / goal"; "- / -" without a licence record or for a kind that has no count to show.
  std::string GetValueText() const;
};
