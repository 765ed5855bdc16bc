#pragma once
// The small boat panel on the game panel while the angler stands in a boat: the speed, the throttle, and on
// a full-control boat the toggle between steering and fishing, offered while the angler stands idle with
// nothing in his hands.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/panel/PanelLinks.h"

namespace Ostrel::player {
class PlayerManager;
}

namespace Ostrel::boats {

class Boat;

class BoatControlPanel : public engine::Component, public BoatControlPanelLink {
 public:
  ENGINE_TYPE_NAME("BoatControlPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<Boat> currentBoat;
  engine::Ref<engine::ui::Text> speedText;
  engine::Ref<engine::ui::Text> powerText;
  std::string powerTextTranslated;
  std::string controllBoatTextTranslated;
  std::string fishingTextTranslated;
  engine::Ref<engine::GameObject> controllBoatButton;
  engine::Ref<engine::ui::Text> controllBoatTextButton;
  // The game panel that made this one.
  engine::Ref<engine::Component> gamePanel;
  // The angler whose hands and mode decide the toggle; the location's when not set.
  engine::Ref<Ostrel::player::PlayerManager> playerManager;

  void SetBoat(Boat* boat) { currentBoat = boat; }
  void SetGamePanel(engine::Component* panel) { gamePanel = panel; }
  // The game panel made this one for the boat the angler stands in.
  void Setup(BoatLink* boat, GamePanel* panel) override;
  // The toggle: steering becomes fishing and back.
  void SetControllOrFishingButton();

  // "<speed × 5> km/h" with one decimal: the panel's own scale, not a unit conversion.
  static std::string SpeedText(float velocity);
  static std::string PowerText(const std::string& powerTranslated, float throttle);
  // The toggle shows on a full-control boat while the angler is idle and holds no rod, slingshot,
  // groundbait or fish finder.
  bool ShowsToggle() const;
};

}  // namespace Ostrel::boats
