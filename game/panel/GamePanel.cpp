/*
 * Runs the fishing panel: which set is selected, which slots it offers, the selection windows, and
 * the strain bars of rod, reel and line. SelectPlayerSet writes the choice to the angler's
 * currentSelectedSet, and the slot buttons and checks read it back from there. Update polls the
 * angler, fishing mode and boat each frame, creating or removing the catch and boat panels to
 * match. The strain controllers turn fish weight and line tension into a load from 0 to 1, and a
 * full load wears out the rod or reel or breaks the line. Start must find the angler first, since
 * nearly everything here depends on it.
 */
#include "game/panel/GamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/MapManager.h"
#include "game/fishing/Float.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/PlayerInventory.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/FishingSetSlotButton.h"
#include "game/panel/PanelLinks.h"
#include "game/panel/PanelProfile.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/SoundsManagerUI.h"

using engine::Field;
using ItemType = StoreManager::ItemType;
using Ostrel::player::PlayerFishingManager;
using Ostrel::player::PlayerManager;
using FishingMode = PlayerFishingManager::FishingMode;

namespace {

// Finds a window's link by casting its components one by one, so the panel needs to know just the
// link type and not the class behind it. The first match wins; a null object or one without the
// link gives null.
template <class Link>
Link* LinkOn(engine::GameObject* g) {
  if (!g) return nullptr;
  for (auto& c : g->components())
    if (auto* link = dynamic_cast<Link*>(c.get())) return link;
  return nullptr;
}

// These are modes of the fishing manager. CheckVisibility tests the angler's own playerMode for
// the same three states, so a new held state has to be added in both places.
bool IsHeldFishMode(FishingMode mode) {
  return mode == FishingMode::FishHeld || mode == FishingMode::FishGoAway || mode == FishingMode::PutFishToNet;
}

}  // namespace

void GamePanel::Visit(engine::FieldVisitor& v) {
  Field(v, "setSelectionButons", setSelectionButons);
  Field(v, "selectedSetButtonColor", selectedSetButtonColor);
  Field(v, "setItemButons", setItemButons);
  Field(v, "playerManager", playerManager);
  Field(v, "soundsManagerUI", soundsManagerUI);
  Field(v, "fishInfoPanelTemplate", fishInfoPanelTemplate);
  Field(v, "playerHeaderTemplate", playerHeaderTemplate);
  Field(v, "fishNetInfoTemplate", fishNetInfoTemplate);
  Field(v, "fishBiteSignalTemplate", fishBiteSignalTemplate);
  Field(v, "rodPodDropGetTemplate", rodPodDropGetTemplate);
  Field(v, "signalizerInfoTemplate", signalizerInfoTemplate);
  Field(v, "rodSupportInfoTemplate", rodSupportInfoTemplate);
  Field(v, "fishFinderInfoTemplate", fishFinderInfoTemplate);
  Field(v, "boatControlPanelTemplate", boatControlPanelTemplate);
  Field(v, "slingshotPanelTemplate", slingshotPanelTemplate);
  Field(v, "rodStrenghtProgressImage", rodStrenghtProgressImage);
  Field(v, "rodStrenghtWarningImage", rodStrenghtWarningImage);
  Field(v, "reelStrenghtProgressImage", reelStrenghtProgressImage);
  Field(v, "reelStrenghtWarningImage", reelStrenghtWarningImage);
  Field(v, "lineStrenghtProgressImage", lineStrenghtProgressImage);
  Field(v, "lineStrenghtWarningImage", lineStrenghtWarningImage);
  Field(v, "sternghtColors", sternghtColors);
  Field(v, "strainBarsGroup", strainBarsGroup);
}

void GamePanel::Awake() {
  // The set buttons, the accessory button's neighbours and delayed calls reach the panel by these names.
  RegisterHandler("SelectPlayerSet", [this](const engine::MessageArg& a) { SelectPlayerSet(a.intParameter); });
  RegisterHandler("OpenAccessoryWindow", [this] { OpenAccessoryWindow(); });
  RegisterHandler("CloseEquipmentSelectWindow", [this] { CloseEquipmentSelectWindow(); });
  RegisterHandler("CloseAccessorySelectWindow", [this] { CloseAccessorySelectWindow(); });
  // HostCatchPanel delays this call by its name, so the string here and the one given to Invoke
  // must stay the same.
  RegisterHandler("ShowPlayerHeader", [this] { ShowPlayerHeader(); });
}

void GamePanel::Start() {
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  // A reference that was already filled in is kept; the world is searched just for a missing one.
  if (!playerManager) playerManager = engine::Engine::Get().world().FindObjectOfType<PlayerManager>();
  if (!soundsManagerUI) soundsManagerUI = gameObject()->GetComponentInChildren<SoundsManagerUI>(true);
  HookUpToTheLocationsHud();
  // The warning marks start off; switching them on is what plays the warning.
  for (auto* mark : {rodStrenghtWarningImage.get(), reelStrenghtWarningImage.get(), lineStrenghtWarningImage.get()})
    if (mark) mark->SetEnabled(false);
  // The panel opens with no set selected and its slots hidden. This has to follow the search for
  // the angler, because without one SelectPlayerSet returns at once.
  SelectPlayerSet(-1);
}

// The panel is part of the location's heads-up display: it fades with it under a screen and hides with
// it on the player's key, as the location controller does for its own canvases.
void GamePanel::HookUpToTheLocationsHud() {
  if (hudHookedUp_) return;
  auto* group = gameObject()->GetComponent<engine::ui::CanvasGroup>();
  auto* location = engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
  if (!group || !location) return;
  // A group that is already in the list must not be added a second time.
  for (auto& ref : location->mapCanvassesGroup)
    if (ref.get() == group) return;
  location->mapCanvassesGroup.emplace_back(group);
  hudHookedUp_ = true;
}

void GamePanel::Update() {
  // Nothing announces a caught fish or a boat to this panel, so the two Host methods compare what
  // is with what is shown on each frame and act on the difference.
  CheckVisibility();
  RodStrenghtController();
  ReelStrenghtController();
  LineStrenghtController();
  HostCatchPanel();
  HostBoatPanel();
}

PlayerFishingManager* GamePanel::FishingManager() const {
  PlayerManager* angler = playerManager.get();
  return angler ? angler->playerFishingManager.get() : nullptr;
}

bool GamePanel::InFishingMode() const {
  PlayerFishingManager* fishing = FishingManager();
  // True both while waiting for a bite and while fighting a fish. With no fishing manager it is
  // false, which keeps the bars hidden and the strain at rest.
  return fishing && fishing->fishingMode == FishingMode::Fishing;
}

bool GamePanel::TutorialRuns() {
  GameManager* hub = GameManager::Instance();
  // A tutorial counts as running for as long as the hub holds a tutorial manager.
  return hub && hub->tutorialManager.get();
}

PanelTutorialGates* GamePanel::TutorialGatesOf() {
  GameManager* hub = GameManager::Instance();
  // Gives null when no tutorial runs and also when the running one offers no gates; callers take
  // both to mean that nothing is blocked.
  return hub ? dynamic_cast<PanelTutorialGates*>(hub->tutorialManager.get()) : nullptr;
}

FishInfoPanel* GamePanel::GetCurrentFishPanel() const { return currentFishInfoPanel.get(); }

BoatLink* GamePanel::GetCurrentBoat() const { return dynamic_cast<BoatLink*>(currentBoat.get()); }

// ------------------------------------------------------------------------------------------------------------
// The frame

void GamePanel::CheckVisibility() {
  PlayerManager* angler = playerManager.get();
  if (!angler) return;
  BoatLink* boat = GetCurrentBoat();
  // A boat hides the panel when it is of the fully controlled type and the player is steering it
  // at the moment; sitting in one without steering does not.
  bool steering = boat && boat->GetBoatType() == BoatLink::BoatType::FullControll && boat->IsPlayerControlBoat();
  // Comparing the squared length saves a root and forgives rounding: 1e-10 stands for a move of
  // 0.00001. A move of 0.001 squares to 1e-6 and counts as walking, which hides the panel.
  bool still = angler->GetPlayerMoveValue().SqrMagnitude() < 1e-10f;
  PlayerManager::PlayerMode mode = angler->playerMode;
  bool fishInHand = mode == PlayerManager::PlayerMode::FishHeld || mode == PlayerManager::PlayerMode::FishGoAway ||
                    mode == PlayerManager::PlayerMode::PutFishToNet;
  if (engine::anim::Animator* a = animator.get()) a->SetBool("isShow", !steering && still && !fishInHand);
  // The bars read at a glance only where they mean something: in the fight and the wait for a bite.
  if (engine::ui::CanvasGroup* bars = strainBarsGroup.get()) bars->SetAlpha(InFishingMode() ? 1.0f : 0.0f);
}

void GamePanel::HostCatchPanel() {
  PlayerFishingManager* fishing = FishingManager();
  PlayerManager* angler = playerManager.get();
  if (fishing && angler && IsHeldFishMode(fishing->fishingMode)) {
    // The panel is made once per catch; later frames with the fish still held stop here.
    if (currentFishInfoPanel.get()) return;
    auto* fish = dynamic_cast<FishController*>(angler->currentFishHeld.get());
    const engine::Template* t = fishInfoPanelTemplate.Get();
    // Nothing has been stored yet, so if the fish is not there at this moment the next frame tries
    // again.
    if (!fish || !t) return;
    engine::GameObject* made = engine::Instantiate(*t, transform());
    FishInfoPanel* catchPanel = made ? made->GetComponent<FishInfoPanel>() : nullptr;
    if (!catchPanel) {
      engine::Log::Error("the catch panel template \"{}\" carries no catch panel", t->name());
      // The useless copy has to go: currentFishInfoPanel stays empty, so the next frame would put
      // another one beside it.
      if (made) engine::Destroy(made);
      return;
    }
    // Stored before Setup, so GetCurrentFishPanel already answers while Setup runs.
    currentFishInfoPanel = catchPanel;
    catchPanel->Setup(fish, fishing, this);
    Invoke("ShowPlayerHeader", 1.0f);
    return;
  }
  // Reached on each frame without a held fish, so both Hide calls are repeated for as long as the
  // references still lead to a panel. Hide must put up with that.
  if (FishInfoPanel* catchPanel = currentFishInfoPanel.get()) catchPanel->Hide();
  if (PlayerHeader* header = currentPlayerHeader.get()) header->Hide();
}

void GamePanel::ShowPlayerHeader() {
  // This runs a second after the catch panel appears and may find a header from an earlier call.
  // If the fish is let go within that second the header still comes up, and HostCatchPanel hides
  // it on its next pass.
  if (currentPlayerHeader.get()) return;
  const engine::Template* t = playerHeaderTemplate.Get();
  engine::GameObject* made = t ? engine::Instantiate(*t, transform()) : nullptr;
  PlayerHeader* header = made ? made->GetComponent<PlayerHeader>() : nullptr;
  if (!header) return;
  currentPlayerHeader = header;
  // The header has a back button of its own, which is switched off while this panel hosts it.
  if (engine::GameObject* back = header->backButton.get()) back->SetActive(false);
}

void GamePanel::HostBoatPanel() {
  BoatLink* boat = GetCurrentBoat();
  if (boat && !currentBoatControlPanel.get()) {
    const engine::Template* t = boatControlPanelTemplate.Get();
    engine::GameObject* made = t ? engine::Instantiate(*t, transform()) : nullptr;
    if (!made) return;
    auto* link = LinkOn<BoatControlPanelLink>(made);
    // The link type is not itself a component, so the reference is taken by a cast across to the
    // component side of the same object. A null link simply gives a null reference.
    currentBoatControlPanel = dynamic_cast<engine::Component*>(link);
    // Without a link the copy is destroyed at once, because the reference stays empty and each
    // further frame would make another.
    if (link) link->Setup(boat, this);
    else engine::Destroy(made);
    return;
  }
  if (!boat && currentBoatControlPanel.get()) {
    engine::Destroy(currentBoatControlPanel->gameObject());
    // Cleared by hand so that the panel counts as gone from this moment, whenever the destruction
    // itself takes effect.
    currentBoatControlPanel.reset();
  }
}

// ------------------------------------------------------------------------------------------------------------
// Sets and their slots

void GamePanel::SelectPlayerSet(int setIndex) {
  // setIndex counts from 0 and -1 means no set. PlayerFishingSets is one higher, so index 0 is
  // stored as value 1 and index 2 as value 3.
  PlayerManager* angler = playerManager.get();
  if (!angler) return;
  // Changing sets is refused unless fishing is idle and no groundbait is assigned to the angler.
  // Deselecting with -1 passes both checks, though a tutorial gate can still refuse it.
  if (setIndex != -1) {
    PlayerFishingManager* fishing = FishingManager();
    if (fishing && fishing->fishingMode != FishingMode::Idle) return;
    if (angler->assignGroundbait.get()) return;
  }
  bool tutorial = TutorialRuns();
  if (tutorial)
    if (PanelTutorialGates* gates = TutorialGatesOf(); gates && gates->CheckIsBlockedSelectSet(setIndex)) return;
  // Both windows were opened for the former set, so they close before the selection changes.
  // Closing them also gives the angler's input canvas back.
  CloseEquipmentSelectWindow();
  CloseAccessorySelectWindow();
  auto deselect = [&] {
    // Written first, because SetFishingSetSelected reads it to decide which button to highlight.
    angler->currentSelectedSet = PlayerManager::PlayerFishingSets::None;
    HideAllSlotButtons();
    SetFishingSetSelected();
  };
  if (setIndex == -1) {
    deselect();
    return;
  }
  PlayerDataManager* records = PlayerDataManager::instance();
  auto set = records ? records->GetPlayerSetByIndex(setIndex) : nullptr;
  if (!set || set->GetSetIsOut()) return;
  // Tapping the selected set again deselects it: index 2 while value 3 is stored. During a
  // tutorial the same tap selects the set anew, so the slots stay on screen.
  if (static_cast<int>(angler->currentSelectedSet) == setIndex + 1 && !tutorial) {
    deselect();
    PlayOneShot(GameSounds::Clips::SelectFishingSet, 0.2f);
    return;
  }
  // The selection has to be stored before the next two calls, as both read it from the angler.
  angler->currentSelectedSet = static_cast<PlayerManager::PlayerFishingSets>(setIndex + 1);
  ShowSetItemsButtons();
  SetFishingSetSelected();
  if (engine::anim::Animator* a = animator.get()) a->SetTrigger("ReShowSetItemsPanel");
  PlayOneShot(GameSounds::Clips::SelectFishingSet, 0.2f);
}

void GamePanel::SetFishingSetSelected() {
  PlayerManager* angler = playerManager.get();
  PlayerDataManager* records = PlayerDataManager::instance();
  // Sets both whether the button can be pressed and its label colour. Colour 0 is the plain one
  // and 1 marks the selected set. If the colour list is too short the label keeps its colour, but
  // the button is still enabled or disabled.
  auto paint = [&](size_t index, size_t colour) {
    engine::ui::Button* button = setSelectionButons[index].get();
    if (!button) return;
    auto set = records ? records->GetPlayerSetByIndex(static_cast<int>(index)) : nullptr;
    // A set that is out cannot be picked; a set without a record stays pressable.
    button->SetInteractable(!set || !set->GetSetIsOut());
    if (colour >= selectedSetButtonColor.size()) return;
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
      label->SetColor(selectedSetButtonColor[colour]);
  };
  // All buttons get the plain colour first, then the selected one is painted over. That way the
  // former selection need not be remembered.
  for (size_t i = 0; i < setSelectionButons.size(); ++i) paint(i, 0);
  int selected = angler ? static_cast<int>(angler->currentSelectedSet) - 1 : -1;
  if (selected >= 0 && static_cast<size_t>(selected) < setSelectionButons.size()) paint(static_cast<size_t>(selected), 1);
}

bool GamePanel::IsSlotShown(ItemType kind, const PlayerDataManager::PlayerSet& set) {
  // Without a catalogue entry for the rod the type stays empty, which matches no rod type and
  // leaves at most the rod, reel and line slots.
  std::string rodType;
  if (auto rod = set.setRod->GetGameItem()) rodType = rod->GetItemDetailTypeName();
  bool hasRod = !set.setRod->IsNull(), hasReel = !set.setReel->IsNull(), hasLine = !set.setLine->IsNull();
  bool floatRod = rodType == "Float", feederRod = rodType == "Feeder", spinningRod = rodType == "Spinning";
  // Slots open up as the tackle is put together. A float rod with reel and line offers float,
  // weight and hook; bait follows once a hook is on. A spinning rod with a line offers the lure
  // and none of those.
  switch (kind) {
    case ItemType::Rod: return true;
    case ItemType::Reel: return hasRod;
    case ItemType::Line: return hasRod && hasReel;
    case ItemType::Float:
    case ItemType::Weight: return hasLine && floatRod;
    case ItemType::Feeder:
    case ItemType::Groundbait: return hasLine && feederRod;
    case ItemType::Hook: return hasLine && (floatRod || feederRod);
    case ItemType::Bait: return !set.setHook->IsNull() && (floatRod || feederRod);
    case ItemType::Lure: return hasLine && spinningRod;
    default: return false;
  }
}

void GamePanel::ShowSetItemsButtons() {
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  // With no set selected the slots are left as they are; taking them off the screen is the job of
  // HideAllSlotButtons.
  if (!set) return;
  for (auto& ref : setItemButons) {
    FishingSetSlotButton* button = ref.get();
    if (!button) continue;
    bool shown = IsSlotShown(button->itemType, *set);
    // Switching a slot on makes it draw its item through its own OnEnable. A slot that was already
    // on notices a new set in its Update.
    if (button->gameObject()->activeSelf() != shown) button->gameObject()->SetActive(shown);
  }
}

void GamePanel::HideAllSlotButtons() {
  for (auto& ref : setItemButons)
    if (FishingSetSlotButton* button = ref.get()) button->gameObject()->SetActive(false);
}

void GamePanel::RefreshSetItemsButtons(int indexItemSet) {
  for (auto& ref : setItemButons) {
    FishingSetSlotButton* button = ref.get();
    if (!button) continue;
    button->ShowItem();
    // indexItemSet is compared with the number of the item kind, not with a place in the list, and
    // a negative value means a plain redraw. The button must come after ShowItem, since it appears
    // just for a slot holding an item.
    if (indexItemSet >= 0 && static_cast<int>(button->itemType) == indexItemSet) button->ShowHideUnEquipButton(true);
  }
}

void GamePanel::RefreshSetItemButtonByIndex(int indexItemSet) {
  // Here the index is a place in setItemButons, unlike in RefreshSetItemsButtons; one outside the
  // list is ignored.
  if (indexItemSet < 0 || static_cast<size_t>(indexItemSet) >= setItemButons.size()) return;
  if (FishingSetSlotButton* button = setItemButons[static_cast<size_t>(indexItemSet)].get()) button->ShowItem();
}

void GamePanel::RefreshSetItemsConditionProgress() {
  for (auto& ref : setItemButons)
    if (FishingSetSlotButton* button = ref.get(); button && button->gameObject()->activeInHierarchy())
      button->RefreshConditionProgress();
}

// The slots switched on are taken as the list of what the set needs, so ShowSetItemsButtons must
// have run since the last change of tackle. With just a rod equipped, the reel slot is on and
// empty, and the set is not ready. Groundbait is optional and skipped.
bool GamePanel::CheckIsValidSetItems() const {
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!set) return false;
  for (auto& ref : setItemButons) {
    FishingSetSlotButton* button = ref.get();
    if (!button || !button->gameObject()->activeSelf() || button->itemType == ItemType::Groundbait) continue;
    auto item = set->GetPlayerItemInSetByType(button->itemType);
    if (!item || item->IsNull()) return false;
  }
  return true;
}

void GamePanel::SignalizeInvalidItemSet() {
  PlayerManager* angler = playerManager.get();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!set) return;
  // Applies the same test as CheckIsValidSetItems but goes through to the end, so several missing
  // items are signalled together.
  for (auto& ref : setItemButons) {
    FishingSetSlotButton* button = ref.get();
    if (!button || !button->gameObject()->activeSelf() || button->itemType == ItemType::Groundbait) continue;
    auto item = set->GetPlayerItemInSetByType(button->itemType);
    if (!item || item->IsNull()) button->SignalizeInValidItemOrNull();
  }
}

void GamePanel::ShowHideUnEquipButtonInSetItem(ItemType itemType, bool value) {
  // All are hidden first, so the button is never left on a slot of another kind. With value false
  // the kind plays no part.
  for (auto& ref : setItemButons)
    if (FishingSetSlotButton* button = ref.get()) button->ShowHideUnEquipButton(false);
  if (!value) return;
  for (auto& ref : setItemButons)
    if (FishingSetSlotButton* button = ref.get(); button && button->itemType == itemType)
      button->ShowHideUnEquipButton(true);
}

// ------------------------------------------------------------------------------------------------------------
// Windows

std::optional<ItemType> GamePanel::GetCurrentEquipmentItemSelectType() const {
  // The window decides, not the stored kind: if it was destroyed elsewhere there is no current
  // type, even though equipmentWindowType_ may still hold one.
  if (!currentEquipmentItemSelect.get()) return std::nullopt;
  return equipmentWindowType_;
}

std::optional<ItemType> GamePanel::GetCurrentAccessoryItemSelectType() const {
  auto* window = LinkOn<AccessoryWindowLink>(currentAccessoryItemSelect.get());
  return window ? window->GetCurrentItemType() : std::nullopt;
}

void GamePanel::OpenEquipmentSelectWindow(ItemType itemType) {
  PlayerManager* angler = playerManager.get();
  PlayerFishingManager* fishing = FishingManager();
  if (!angler || (fishing && fishing->fishingMode != FishingMode::Idle)) return;
  // The two selection windows exclude each other, so the accessory one goes first.
  CloseAccessorySelectWindow();
  if (currentEquipmentItemSelect.get()) {
    // Compared before closing, because CloseEquipmentSelectWindow clears the stored kind.
    bool sameKind = equipmentWindowType_ == itemType;
    CloseEquipmentSelectWindow();
    // A second tap on the same slot closes its window.
    if (sameKind) return;
  }
  PlayerInventory* inventory = angler->playerInventory.get();
  const engine::Template* t = inventory ? inventory->equipmentSelectPanel.Get() : nullptr;
  engine::GameObject* window = t ? engine::Instantiate(*t, transform()) : nullptr;
  if (!window) return;
  // The window and its kind are stored before Setup, so the panel already reports them if asked
  // while the window fills itself.
  currentEquipmentItemSelect = window;
  equipmentWindowType_ = itemType;
  if (auto* link = LinkOn<EquipmentWindowLink>(window)) link->Setup(this, angler, itemType);
  // Hides the angler's input canvas while the window is open; closing the window shows it again.
  angler->ShowHideCanvasUiInput(false);
  ShowHideUnEquipButtonInSetItem(itemType, true);
}

void GamePanel::CloseEquipmentSelectWindow() {
  engine::GameObject* window = currentEquipmentItemSelect.get();
  // With no window open the call ends here, so callers can close without asking first and the
  // input canvas is not touched.
  if (!window) return;
  engine::Destroy(window);
  // Emptied at once, so that opening another window in the same call finds no old one.
  currentEquipmentItemSelect.reset();
  equipmentWindowType_.reset();
  CloseAllItemDetailsWindows();
  // With false the kind is ignored and the unequip buttons of all slots are hidden; Rod merely
  // fills the parameter.
  ShowHideUnEquipButtonInSetItem(ItemType::Rod, false);
  if (PlayerManager* angler = playerManager.get()) angler->ShowHideCanvasUiInput(true);
}

void GamePanel::OpenAccessoryWindow() {
  if (TutorialRuns())
    if (PanelTutorialGates* gates = TutorialGatesOf(); gates && gates->CheckIsBlockedAccessoryButton()) return;
  PlayerManager* angler = playerManager.get();
  PlayerFishingManager* fishing = FishingManager();
  if (!angler || (fishing && fishing->fishingMode != FishingMode::Idle)) return;
  CloseEquipmentSelectWindow();
  // The same button opens and closes the window, so a second press ends here.
  if (currentAccessoryItemSelect.get()) {
    CloseAccessorySelectWindow();
    return;
  }
  PlayerInventory* inventory = angler->playerInventory.get();
  const engine::Template* t = inventory ? inventory->accessorySelectPanel.Get() : nullptr;
  engine::GameObject* window = t ? engine::Instantiate(*t, transform()) : nullptr;
  if (!window) return;
  currentAccessoryItemSelect = window;
  if (auto* link = LinkOn<AccessoryWindowLink>(window)) link->Setup(this, angler);
  angler->ShowHideCanvasUiInput(false);
}

void GamePanel::CloseAccessorySelectWindow() {
  engine::GameObject* window = currentAccessoryItemSelect.get();
  if (!window) return;
  engine::Destroy(window);
  currentAccessoryItemSelect.reset();
  CloseAllItemDetailsWindows();
  if (PlayerManager* angler = playerManager.get()) angler->ShowHideCanvasUiInput(true);
}

void GamePanel::CloseAllItemDetailsWindows() {
  // Searches the whole world, so details are closed no matter which of the windows opened them.
  for (ItemDetailLink* detail : engine::Engine::Get().world().FindObjectsOfType<ItemDetailLink>()) detail->Close();
}

void GamePanel::RefreshEquipmentSelectItems() {
  // A window that is not open gives no link and is passed over, so this can be called after any
  // change of equipment.
  if (auto* window = LinkOn<EquipmentWindowLink>(currentEquipmentItemSelect.get())) window->RefreshItems();
  RefreshAccessorySelectItems();
}

void GamePanel::RefreshAccessorySelectItems() {
  if (auto* window = LinkOn<AccessoryWindowLink>(currentAccessoryItemSelect.get())) window->RefreshItems();
}

// ------------------------------------------------------------------------------------------------------------
// Signals, messages and sounds

void GamePanel::ShowFishBiteSignal(engine::Component* fish) {
  auto profile = CurrentProfile();
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  // The mark is for rods without a float, and for players whose profile has the text signal turned
  // on.
  if (!fish || !profile || !profile->biteTextSignalizator || (rod && rod->assignFloat.get())) return;
  // The first call creates the mark; later ones just move it, so it follows the fish if the caller
  // keeps calling.
  if (engine::GameObject* signal = currentFishBiteSignal.get()) {
    engine::render::Camera* camera = engine::render::Camera::main();
    if (!camera) return;
    engine::Vector3 at = fish->transform()->position();
    // Height 0 replaces the fish's own, so its depth does not shift the mark on the screen.
    at.y = 0;
    engine::Vector3 screen = camera->WorldToScreenPoint(at);
    signal->transform()->SetPosition({screen.x, screen.y, 0});
    return;
  }
  const engine::Template* t = fishBiteSignalTemplate.Get();
  if (!t) return;
  currentFishBiteSignal = engine::Instantiate(*t, transform());
}

void GamePanel::DestroyFishBiteSignal() {
  if (engine::GameObject* signal = currentFishBiteSignal.get()) engine::Destroy(signal);
  // Emptied right away, so the next bite makes a new mark instead of moving the one being
  // destroyed.
  currentFishBiteSignal.reset();
}

void GamePanel::ShowMessageDestroy(const std::string& msgLangKey) {
  if (GameManager* hub = GameManager::Instance()) hub->ShowMessageBox(GameManager::GetTranslateText(msgLangKey), transform());
}

void GamePanel::PlayOneShot(GameSounds::Clips clip, float volume) {
  if (SoundsManagerUI* player = soundsManagerUI.get()) player->PlayOneShot(clip, volume);
}

// ------------------------------------------------------------------------------------------------------------
// Load limits

std::optional<float> GamePanel::TackleLoad(float weight, float tension, float strength, float condition) {
  // The load is the pull over what the worn item still bears: weight 5 at tension 0.8 pulls 4, and
  // strength 10 at condition 0.5 bears 5, giving 0.8. No value is returned when a number is not
  // finite or the strength is not positive.
  if (!std::isfinite(weight) || !std::isfinite(tension) || !std::isfinite(strength) || !std::isfinite(condition) ||
      strength <= 0)
    return std::nullopt;
  float pull = weight * tension;
  // Tested before the condition, so a broken item without any pull shows 0 and not a full load.
  // The test after it keeps a condition of 0 out of the division.
  if (pull <= 0) return 0.0f;
  if (condition <= 0) return 1.0f;
  return std::clamp(pull / (strength * condition), 0.0f, 1.0f);
}

// Wear plays no part for a line: weight 4 at tension 0.5 on strength 8 gives 0.25. Without a fish
// the tension alone counts, so tension 1 shows 0.7, and the strength is not looked at.
std::optional<float> GamePanel::LineLoad(std::optional<float> weight, float tension, float strength) {
  if (!std::isfinite(tension)) return std::nullopt;
  if (!weight) return std::clamp(tension * 0.7f, 0.0f, 1.0f);
  if (!std::isfinite(*weight) || !std::isfinite(strength) || strength <= 0) return std::nullopt;
  return std::clamp(*weight * tension / strength, 0.0f, 1.0f);
}

int GamePanel::StrainColorIndex(float load) {
  // 0.6 still belongs to the lowest band and 0.9 already to the highest, so 0.75 falls in the
  // middle one.
  if (load <= 0.6f) return 0;
  return load < 0.9f ? 1 : 2;
}

// The bar fades in with the load: 0.2 gives an alpha of 0.4, and from 0.5 on it is fully opaque.
float GamePanel::StrainAlpha(float load) { return std::clamp(2 * load, 0.0f, 1.0f); }

void GamePanel::ShowStrain(engine::ui::Image* bar, float load) const {
  if (!bar) return;
  // The fill comes before the colour check, so the bar keeps showing the load even with too few
  // colours.
  bar->SetFillAmount(load);
  size_t index = static_cast<size_t>(StrainColorIndex(load));
  if (index >= sternghtColors.size()) return;
  engine::Color c = sternghtColors[index];
  c.a = StrainAlpha(load);
  bar->SetColor(c);
}

void GamePanel::SetWarning(engine::ui::Image* mark, bool on) {
  // The strain controllers call this each frame; stopping when nothing changes makes the sound
  // play once as the mark comes on and not again until it has been off.
  if (!mark || mark->enabled() == on) return;
  mark->SetEnabled(on);
  if (on) PlayOneShot(GameSounds::Clips::WarningStrenght, 0.5f);
}

void GamePanel::ReportUnusableLoad(Bar bar, float weight, float tension, float strength) {
  // One flag per bar, since an unusable load would otherwise be logged on each frame of the fight.
  // The value of bar also indexes the names below, so their order must match.
  bool& logged = unusableLoadLogged_[static_cast<size_t>(bar)];
  if (logged) return;
  logged = true;
  static constexpr const char* kNames[] = {"rod", "reel", "line"};
  engine::Log::Warn("the {} load cannot be worked out (fish {} kg, tension {}, strength {}); its bar shows 0",
                    kNames[static_cast<size_t>(bar)], weight, tension, strength);
}

void GamePanel::RodStrenghtController() {
  TackleStrenghtController(Bar::Rod, rodStrenghtProgressImage.get(), rodStrenghtWarningImage.get());
}

void GamePanel::ReelStrenghtController() {
  TackleStrenghtController(Bar::Reel, reelStrenghtProgressImage.get(), reelStrenghtWarningImage.get());
}

void GamePanel::TackleStrenghtController(Bar bar, engine::ui::Image* progress, engine::ui::Image* warning) {
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  if (!rod) return;
  if (!InFishingMode()) {
    if (progress) progress->SetFillAmount(0);
    SetWarning(warning, false);
    return;
  }
  // The first two entries of setItemButons have to be the rod slot and the reel slot, in that
  // order.
  size_t slot = bar == Bar::Rod ? 0 : 1;
  FishingSetSlotButton* button = slot < setItemButons.size() ? setItemButons[slot].get() : nullptr;
  std::shared_ptr<PlayerDataManager::PlayerItem> item = button ? button->currentSetItem : nullptr;
  float load = 0;
  if (auto* fish = dynamic_cast<FishController*>(rod->currentFish.get()); fish && item) {
    // The rod's strength comes from the rod in use and the reel's from the item in its slot, but
    // the condition is the slot item's in both cases.
    std::shared_ptr<GameItem> catalog = bar == Bar::Rod ? rod->gameItem : item->GetGameItem();
    float strength = !catalog ? 0 : (bar == Bar::Rod ? catalog->rodItemDetail.strength : catalog->reelItemDetail.strength);
    std::optional<float> worked = TackleLoad(fish->weight, rod->currentLineTension, strength, item->condition);
    if (worked) load = *worked;
    else ReportUnusableLoad(bar, fish->weight, rod->currentLineTension, strength);
  }
  ShowStrain(progress, load);
  // Past this point there is an item, and it came from the button, so button needs no check of its
  // own below.
  if (load < 1 || !item) {
    SetWarning(warning, false);
    return;
  }
  SetWarning(warning, true);
  // A full load takes 0.1 of the condition per second, so an item at 1 lasts 10 s and one at 0.4
  // lasts 4 s. The slot shares the set's own item, so the wear stays with it after the fight. The
  // max stops at exactly 0, which the comparison below relies on.
  item->condition = std::max(0.0f, item->condition - 0.1f * engine::Time::deltaTime());
  button->RefreshConditionProgress();
  if (item->condition != 0) return;
  if (PlayerFishingManager* fishing = FishingManager()) fishing->DamageItem();
  PlayOneShot(GameSounds::Clips::ItemDamage, 0.3f);
}

void GamePanel::LineStrenghtController() {
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  if (!rod) return;
  engine::ui::Image* progress = lineStrenghtProgressImage.get();
  engine::ui::Image* warning = lineStrenghtWarningImage.get();
  if (!InFishingMode()) {
    if (progress) progress->SetFillAmount(0);
    SetWarning(warning, false);
    // A new cast starts the countdown from the beginning, whatever the last fight left of it.
    lineOverStrenghtTimer = kLineBreakSeconds;
    return;
  }
  auto* fish = dynamic_cast<FishController*>(rod->currentFish.get());
  auto set = angler->GetSelectedSet();
  // The line is taken from the selected set and not from a slot button, unlike the rod and reel.
  std::shared_ptr<GameItem> line = set ? set->setLine->GetGameItem() : nullptr;
  float strength = line ? line->lineItemDetail.strength : 0;
  std::optional<float> weight;
  // Left empty without a fish, which makes LineLoad go by the tension alone.
  if (fish) weight = fish->weight;
  std::optional<float> worked = LineLoad(weight, rod->currentLineTension, strength);
  if (!worked) ReportUnusableLoad(Bar::Line, weight.value_or(0), rod->currentLineTension, strength);
  float load = worked.value_or(0);
  ShowStrain(progress, load);
  // Any frame below full load starts the countdown afresh, so the line breaks only after an
  // unbroken stretch of overload. In a tutorial the bar still moves, but the line neither warns
  // nor breaks.
  if (load < 1 || TutorialRuns()) {
    lineOverStrenghtTimer = kLineBreakSeconds;
    SetWarning(warning, false);
    return;
  }
  SetWarning(warning, true);
  double dt = engine::Time::deltaTime();
  // Stops at 0 instead of going below. From 3 s with frames of 0.5 s, the sixth overloaded frame
  // in a row reaches 0 and breaks the line.
  lineOverStrenghtTimer = lineOverStrenghtTimer <= dt ? 0.0 : lineOverStrenghtTimer - dt;
  if (lineOverStrenghtTimer > 0) return;
  // The next fight gets its own 3 s.
  lineOverStrenghtTimer = kLineBreakSeconds;
  if (PlayerFishingManager* fishing = FishingManager()) fishing->LineBroke();
  PlayOneShot(GameSounds::Clips::LineBroke, 1);
}
