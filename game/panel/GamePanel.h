#pragma once
// The heads-up panel of a fishing location: one on the location's canvas, found by type by everything that
// needs it. It chooses the fishing set (three set buttons) and shows the chosen set's slots by the rod's
// type with their condition bands, checks the set before a cast, opens and closes the equipment and
// accessory windows, shows the bite signal, hosts the catch panel, the player header and the boat's panel,
// shows the message of a worn-out bank accessory, and holds the tackle to its limits: the strain bars of
// rod, reel and line, the line that breaks after 3 s at full load and the rod and reel that wear while
// fully loaded. Interface sounds play through its sound player.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/FishingLinks.h"

class FishInfoPanel;
class FishingSetSlotButton;
class PanelTutorialGates;
class PlayerHeader;
class SoundsManagerUI;
namespace Ostrel::player {
class PlayerManager;
class PlayerFishingManager;
}  // namespace Ostrel::player

class GamePanel : public engine::Component, public GamePanelLink, public FishingPanelLink {
 public:
  ENGINE_TYPE_NAME("GamePanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  std::vector<engine::Ref<engine::ui::Button>> setSelectionButons;
  // [0] the text of an unselected set button, [1] of the selected one.
  std::vector<engine::Color> selectedSetButtonColor;
  // One per set slot kind, Rod 0 to Groundbait 9.
  std::vector<engine::Ref<FishingSetSlotButton>> setItemButons;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  engine::Ref<engine::GameObject> currentEquipmentItemSelect;
  engine::Ref<engine::GameObject> currentAccessoryItemSelect;
  engine::Ref<SoundsManagerUI> soundsManagerUI;
  engine::TemplateRef fishInfoPanelTemplate;
  engine::TemplateRef playerHeaderTemplate;
  engine::TemplateRef fishNetInfoTemplate;
  engine::TemplateRef fishBiteSignalTemplate;
  engine::TemplateRef rodPodDropGetTemplate;
  engine::TemplateRef signalizerInfoTemplate;
  engine::TemplateRef rodSupportInfoTemplate;
  engine::TemplateRef fishFinderInfoTemplate;
  engine::TemplateRef boatControlPanelTemplate;
  engine::TemplateRef slingshotPanelTemplate;
  engine::Ref<engine::ui::Image> rodStrenghtProgressImage, rodStrenghtWarningImage;
  engine::Ref<engine::ui::Image> reelStrenghtProgressImage, reelStrenghtWarningImage;
  engine::Ref<engine::ui::Image> lineStrenghtProgressImage, lineStrenghtWarningImage;
  // [0] low, [1] medium, [2] high load.
  std::vector<engine::Color> sternghtColors;
  // The bars' box, shown while the angler fishes (optional).
  engine::Ref<engine::ui::CanvasGroup> strainBarsGroup;
  engine::Ref<PlayerHeader> currentPlayerHeader;
  engine::Ref<FishInfoPanel> currentFishInfoPanel;
  engine::Ref<engine::GameObject> currentFishBiteSignal;
  // A BoatLink; set by the boat when it starts with the angler aboard.
  engine::Ref<engine::Component> currentBoat;
  engine::Ref<engine::Component> currentBoatControlPanel;
  // Seconds left of the line's full load before it breaks. Counted in double: 180 frames of 1/60 s in
  // single precision leave a few microseconds over and would break the line one frame after 3 s.
  double lineOverStrenghtTimer = kLineBreakSeconds;

  static constexpr double kLineBreakSeconds = 3.0;

  FishInfoPanel* GetCurrentFishPanel() const;
  void SetCurrentBoat(engine::Component* boat) { currentBoat = boat; }

  // GamePanelLink.
  std::optional<StoreManager::ItemType> GetCurrentEquipmentItemSelectType() const override;
  bool HasCurrentAccessoryItemSelect() const override { return currentAccessoryItemSelect.get() != nullptr; }
  BoatLink* GetCurrentBoat() const override;
  void SelectPlayerSet(int setIndex) override;
  void OpenAccessoryWindow() override;
  void RefreshAccessorySelectItems() override;
  void RefreshSetItemButtonByIndex(int indexItemSet) override;
  void RefreshSetItemsButtons(int indexItemSet) override;

  // FishingPanelLink.
  void ShowFishBiteSignal(engine::Component* fish) override;
  void DestroyFishBiteSignal() override;
  bool CheckIsValidSetItems() const override;
  void SignalizeInvalidItemSet() override;
  std::optional<StoreManager::ItemType> GetCurrentAccessoryItemSelectType() const override;
  void PlayOneShot(GameSounds::Clips clip, float volume) override;

  void SetFishingSetSelected();
  void ShowSetItemsButtons();
  void RefreshSetItemsConditionProgress();
  void OpenEquipmentSelectWindow(StoreManager::ItemType itemType);
  void CloseEquipmentSelectWindow();
  void CloseAccessorySelectWindow();
  void CloseAllItemDetailsWindows();
  void RefreshEquipmentSelectItems();
  engine::GameObject* GetCurrentEquipItemSelect() const { return currentEquipmentItemSelect.get(); }
  engine::GameObject* GetCurrentAccessoryItemSelect() const { return currentAccessoryItemSelect.get(); }
  void ShowMessageDestroy(const std::string& msgLangKey);
  void ShowHideUnEquipButtonInSetItem(StoreManager::ItemType itemType, bool value);
  void ShowPlayerHeader();

  // The frame's load limits, in this order.
  void RodStrenghtController();
  void ReelStrenghtController();
  void LineStrenghtController();

  // The rules as numbers.
  // A slot of this kind is shown for the set (by its rod's type name "Float", "Spinning" or "Feeder").
  static bool IsSlotShown(StoreManager::ItemType kind, const PlayerDataManager::PlayerSet& set);
  // The load of a rod or reel of strength `strength` and condition `condition` holding a fish of `weight`
  // kilograms on a line stretched `tension` metres: w x T / (S x c) kept in 0..1; a broken item (condition
  // 0) is fully loaded by any pull. Nothing when a number is not finite or the strength is not positive:
  // such a load reaches no bar and breaks nothing.
  static std::optional<float> TackleLoad(float weight, float tension, float strength, float condition);
  // The line's load: w x T / S kept in 0..1 with a fish on, T x 0.7 without one (no weight given).
  static std::optional<float> LineLoad(std::optional<float> weight, float tension, float strength);
  // The strain colour of a load: 0 up to 0.6, 1 below 0.9, 2 from 0.9.
  static int StrainColorIndex(float load);
  // The bar's alpha: 2 x load kept in 0..1.
  static float StrainAlpha(float load);

  // A tutorial is registered with the hub (its mere presence gates the panel), and its gates.
  static bool TutorialRuns();
  static PanelTutorialGates* TutorialGatesOf();

 private:
  enum class Bar { Rod = 0, Reel = 1, Line = 2 };
  Ostrel::player::PlayerFishingManager* FishingManager() const;
  bool InFishingMode() const;
  // The bar's fill, colour and alpha for a load.
  void ShowStrain(engine::ui::Image* bar, float load) const;
  // Switches the warning mark on (with its sound, once per switching on) or off.
  void SetWarning(engine::ui::Image* mark, bool on);
  // The rod's or the reel's step of the frame's load limits.
  void TackleStrenghtController(Bar bar, engine::ui::Image* progress, engine::ui::Image* warning);
  // A load that could not be worked out: logged once per bar.
  void ReportUnusableLoad(Bar bar, float weight, float tension, float strength);
  void CheckVisibility();
  void HostCatchPanel();
  void HostBoatPanel();
  void HideAllSlotButtons();
  void HookUpToTheLocationsHud();

  std::optional<StoreManager::ItemType> equipmentWindowType_;
  std::array<bool, 3> unusableLoadLogged_{};
  bool hudHookedUp_ = false;
};
