/*
 * Fills one task row, once, when it starts: description, progress against goal, and the mark for
 * done or not done. The location card sets the task, the country's name and both indices
 * beforehand. The row does not follow later progress; new values appear when the location card
 * builds its rows again.
 */
#include "game/world/TaskItemManager.h"

#include "engine/platform/Format.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;

void TaskItemManager::Visit(engine::FieldVisitor& v) {
  Field(v, "checkerImage", checkerImage);
  Field(v, "checkerSprites", checkerSprites);
  Field(v, "descriptionText", descriptionText);
  Field(v, "valuesText", valuesText);
}

std::string TaskItemManager::GetValueText() const {
  static const std::string kNone = "- / -";
  PlayerDataManager* records = PlayerDataManager::instance();
  GameManager* hub = GameManager::Instance();
  if (!records || !hub) return kNone;
  auto locations = records->GetLocationProgress(countryName);
  // The sign is tested before the cast; the -1 given for an unknown country ends here.
  if (locations.empty() || locationIndex < 0 || static_cast<size_t>(locationIndex) >= locations.size()) return kNone;
  const auto& location = locations[static_cast<size_t>(locationIndex)];
  // The location's record can be empty, or hold fewer entries than there are tasks; both read as
  // no progress known.
  if (!location || taskIndex < 0 || static_cast<size_t>(taskIndex) >= location->taskProgress.size()) return kNone;
  float progress = location->taskProgress[static_cast<size_t>(taskIndex)];
  using Type = GameManager::FishingCountry::LocationTask::TaskType;
  switch (currentTask.taskType) {
    case Type::TotalAnyFish:
    case Type::TotalSpeciesFish:
      // Counts are written as they are, for instance "3 / 10"; weights go through the hub's
      // conversion, both sides with the same format.
      return engine::Format::General(progress) + " / " + engine::Format::General(currentTask.taskValue);
    case Type::TotalWeightAnyFish:
    case Type::TotalWeightSpeciesFish:
      return hub->ConvertWeight(progress, "F2") + " / " + hub->ConvertWeight(currentTask.taskValue, "F2");
    default:
      return kNone;
  }
}

void TaskItemManager::Start() {
  GameManager* hub = GameManager::Instance();
  if (engine::ui::Text* t = descriptionText.get(); t && hub) t->SetText(hub->GetTaskDescription(currentTask, countryName));
  if (engine::ui::Text* t = valuesText.get()) t->SetText(GetValueText());
  PlayerDataManager* records = PlayerDataManager::instance();
  bool done = records && records->CheckTaskCompleted(countryName, locationIndex, taskIndex);
  engine::ui::Image* checker = checkerImage.get();
  // A finished task needs a second sprite in the list, an open one only the first; with too few
  // the authored picture stays.
  if (checker && checkerSprites.size() > (done ? 1u : 0u)) checker->SetSprite(checkerSprites[done ? 1 : 0]);
  if (!done) return;
  if (checker) checker->SetColor({0, 1, 0, 1});
  for (auto* t : {descriptionText.get(), valuesText.get()})
    if (t) t->SetColor({0.5f, 0.5f, 0.5f, 1});
}
