#pragma once
// The tabs of a menu screen (the tournaments, the rankings and records): one container per category, whose
// tab text takes the selected colour while it shows. The screen selects its first tab when it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/panel/SoundsManagerUI.h"

namespace Ostrel {

class ScreenTabs : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  std::vector<engine::Ref<engine::ui::Text>> categoryButtonsText;
  std::vector<engine::Ref<engine::GameObject>> containers;
  // [0] an unselected tab's text, [1] the selected one's.
  std::vector<engine::Color> categoryButtonTextColor;
  // The screen's own interface sound player; a tab press sounds through it.
  engine::Ref<SoundsManagerUI> soundsManagerUI;

  void SelectCategory(int index);
  // The back button: the menu again, in place of this screen.
  void BackToMenu();
  int selectedCategory() const { return selected_; }

 private:
  int selected_ = 0;
};

}  // namespace Ostrel

namespace Ostrel::tournaments {
class TournamentsManager : public Ostrel::ScreenTabs {
 public:
  enum class Category : int32_t { DailyTournament = 0, QuickTournament = 1 };
  ENGINE_TYPE_NAME("TournamentsManager")
};
}  // namespace Ostrel::tournaments

namespace Ostrel::rankings {
class RankingsManager : public Ostrel::ScreenTabs {
 public:
  enum class Category : int32_t { PlayerPersonalRecords = 0, GlobalRecords = 1, GlobalRanking = 2 };
  ENGINE_TYPE_NAME("RankingsManager")
};
}  // namespace Ostrel::rankings
