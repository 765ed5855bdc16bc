/*
 * Plays the game by itself from the intro to a boat ride, touching it as a player would through
 * scripted input and printing one status line per event. Start creates the object and Build queues
 * the steps up front; Update then works on the current one: begin once, ready each frame until it
 * holds, act once. The lambdas look the world up again when they run, and values that one step
 * learns for a later one travel in members such as castTarget_, bitePlace_ or headerExpBefore_.
 * The finger stays down from one step to the next until some step releases it, so presses and
 * releases have to pair up across steps. A wait that outlasts its time ends the run through Fail,
 * and ExitCodeAfterQuit, called once the game has quit, turns the outcome and the saved file into
 * the exit code.
 */
#include "app/Autoplay.h"

#include "app/AutoplayTutorial.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/video/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/platform/Adverts.h"
#include "engine/ui/Text.h"
#include "game/core/GameItem.h"
#include "game/online/AdmobViewAdPanel.h"
#include "game/world/boats/Boat.h"
#include "game/world/boats/BoatControlPanel.h"
#include "game/core/GameManager.h"
#include "game/core/LocationGround.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StartScene.h"
#include "engine/core/Layers.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/Fish.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/FishingSetSlotButton.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PlayerHeader.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemSelect.h"
#include "game/panel/repair/ItemDamageMessage.h"
#include "game/core/MessageBox.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/fishing/Bait.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Weight.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/FishFinder.h"
#include "game/fishing/accessories/FishFinderFish.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/PlayerAccessoryManager.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/fishing/fish/FishZoneGroundbait.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/panel/overlays/SlingshotPanelUi.h"

namespace app {

namespace {

// The count of these keys is also written out as 5 in Say, in ExitCodeAfterQuit and in the
// auto-save step of Build. A key added or taken away here needs those numbers changed too, or the
// checks pass too early or can't pass at all.
constexpr std::array<const char*, 5> kStoredKeys = {"PlayerData", "PlayerItemsData", "PlayerSetsData",
                                                    "PlayerLicencesData", "PlayerPersonalRecordsData"};

// Null once the start scene is gone. The steps of the start read null as "already past this
// point", so a start that loads quickly doesn't hold them up.
StartScene* TheStartScene() { return engine::Engine::Get().world().FindObjectOfType<StartScene>(); }

// The five keys in the store's file, read back on their own: how many are there at all, and how many hold
// what the game holds in memory. A store that cannot write keeps its keys in memory only, and only the
// file says what the player would come back to.
struct StoredCount {
  // Keys found in the file, whatever their value.
  int onDisk = 0;
  // The part of onDisk whose value also equals the one in memory, so it is at most onDisk. Five
  // keys in the file with one of them still holding an older value give onDisk 5 and asHeld 4,
  // which the callers that check asHeld count as a failure.
  int asHeld = 0;
  // Filled in before the file is read, so a failure report can name the file even when it couldn't
  // be read. Empty when there is no store.
  std::string path;
};

// Both counts stay 0 when there is no store or the file can't be read; the caller sees that as
// nothing stored, not as an error of its own. Say calls this for its status column, so each
// printed line reads the file again.
StoredCount CountStored() {
  StoredCount c;
  auto* store = engine::Engine::Get().GetService<engine::SettingsStore>();
  if (!store) return c;
  c.path = store->path();
  auto disk = engine::SettingsStore::ReadFromDisk(store->path());
  if (!disk) return c;
  for (const char* key : kStoredKeys) {
    auto it = disk->find(key);
    if (it == disk->end()) continue;
    ++c.onDisk;
    // HasKey comes first so that a key the game doesn't hold can't match through whatever
    // GetString gives for an unknown key.
    if (store->HasKey(key) && store->GetString(key) == it->second) ++c.asHeld;
  }
  return c;
}

// The pointer is borrowed from the record manager's shared pointer and keeps nothing alive. Use it
// at once and fetch it again in the next step instead of storing it.
PlayerData* Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData().get() : nullptr;
}

// The profile's unit as a plain number, with -1 for no profile. The settings step waits for 1,
// pounds, so without a profile it simply goes on waiting.
int UnitWeight() {
  PlayerData* profile = Profile();
  return profile ? static_cast<int>(profile->unitWeight) : -1;
}

// Without a profile this reads as an empty purse. The advert steps take one reading before the
// press and compare later readings with it.
float SilverCoins() {
  PlayerData* profile = Profile();
  return profile ? profile->playerSilverCoins : 0;
}

// The weight unit in the profile as the store's file holds it: what a later run starts with.
int StoredUnitWeight() {
  auto* store = engine::Engine::Get().GetService<engine::SettingsStore>();
  if (!store) return -1;
  auto disk = engine::SettingsStore::ReadFromDisk(store->path());
  if (!disk) return -1;
  auto it = disk->find("PlayerData");
  if (it == disk->end()) return -1;
  // The stored text is parsed into a throwaway profile, so the one the game is using isn't
  // touched. A text that can't be parsed gives -1, the same answer as no file or no key.
  PlayerData stored;
  if (!engine::FromJsonOverwrite(it->second, stored)) return -1;
  return static_cast<int>(stored.unitWeight);
}

// The text of a label by path, or "" when there is none.
std::string LabelText(std::string_view path) {
  // An object without a text component also gives "". The waits compare the result with a fixed
  // text, so a label that isn't there yet just means another frame of waiting.
  engine::GameObject* g = engine::Engine::Get().world().Find(path);
  auto* text = g ? g->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text() : std::string();
}

}  // namespace

// The advert manager's countdown before an interstitial, or the interstitial itself on screen.
bool InterstitialInTheWay() {
  // The panel in the world and the advert that the service is showing are separate signs, and
  // either is enough. An advert of another kind doesn't count, so Update keeps its hands off the
  // rewarded advert, whose close button RewardedAdvert presses in steps of its own.
  if (engine::FindObjectOfType<Ostrel::Admob::ViewAdPanel>()) return true;
  auto* adverts = engine::Engine::Get().GetService<engine::DesktopAdverts>();
  const engine::DesktopAdverts::Showing* showing = adverts ? adverts->showing() : nullptr;
  return showing && showing->advert->kind() == engine::Advert::Kind::Interstitial;
}

// The scale has to be exactly 0 here and exactly 1 in LocationRunning. At a scale of 0.5, for
// example, neither holds and both waits go on, so the script moves only once the clock has fully
// stopped or fully resumed.
bool MenuOpen() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->addectiveScene.name() == "Main Scene" && engine::Time::timeScale() == 0.0f;
}

// More than the opposite of MenuOpen: no screen may lie on top, no scene may be loading or
// unloading, the clock must run at full speed and a location must be there. The same test tells
// that the repair screen has closed.
bool LocationRunning() {
  GameManager* hub = GameManager::Instance();
  return hub && !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f &&
         engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
}

namespace {

// Looked up again on each call and not kept, because the script moves on to another location and a
// pointer held over from the first could outlive its object.
Ostrel::player::PlayerManager* TheAngler() { return engine::FindObjectOfType<Ostrel::player::PlayerManager>(); }

using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;
using FishStage = FishController::FishStage;

// Null when the hands are empty, and also when there is no angler. Several waits use exactly this
// to see that a rod was put away or laid on the pod.
Rod* HeldRod() {
  Ostrel::player::PlayerManager* angler = TheAngler();
  return angler ? angler->assignRod.get() : nullptr;
}

// Only the fish on the rod in the hands. A rod on the pod has its own fish, which SpeciesOf reads.
// The cast gives null for anything on the rod that isn't a FishController, so callers test the
// result before they use its stage.
FishController* RodFish() {
  Rod* rod = HeldRod();
  return rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr;
}

// Reports Idle when there is no angler, so a wait for another mode stays unmet until he exists,
// while a wait for Idle is met.
FishingMode TheFishingMode() {
  Ostrel::player::PlayerManager* angler = TheAngler();
  return angler ? angler->GetFishingMode() : FishingMode::Idle;
}

// The screen point over the water `metres` ahead of the angler (and `sideways` to his right), when the
// camera shows water there: its own ray through that point meets the water before the bank.
bool WaterOnScreen(float metres, engine::Vector2& screen, float sideways = 0, engine::Vector3* world = nullptr) {
  engine::render::Camera* camera = engine::render::Camera::main();
  Ostrel::player::PlayerManager* angler = TheAngler();
  if (!camera || !angler) return false;
  engine::Vector3 ahead = angler->transform()->forward();
  // The height is taken out before the vector is normalized, so `metres` is measured along the
  // ground. A forward of (0, -0.8, 0.6) becomes (0, 0, 1) and not a step of only 0.6 per metre.
  ahead.y = 0;
  engine::Vector3 right = angler->transform()->right();
  right.y = 0;
  engine::Vector3 at = angler->transform()->position() + ahead.Normalized() * metres + right.Normalized() * sideways;
  // The water's surface is taken to lie at height 0. AtTheBank compares the ground with the same
  // level, and the walking report gives the angler's own height as metres above the water.
  at.y = 0;
  // Written before any of the tests, so after a false return it holds the last point tried.
  // Callers may use it only after true.
  if (world) *world = at;
  engine::Vector3 p = camera->WorldToScreenPoint(at);
  // A point behind the camera has z at or below 0 but can still have x and y inside the picture,
  // so z must be tested along with the edges.
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > camera->pixelWidth() || p.y > camera->pixelHeight()) return false;
  screen = {p.x, p.y};
  // Terrain, UI and the rod pod are in the mask so that the ray stops at them. With water alone in
  // it, the ray would pass through the bank or the pod and report water that a finger there can't
  // reach. The layer of the hit then decides.
  static const int kMask = engine::LayerMask::GetMask({"Water", "Terrain", "UI", "RodPod"});
  engine::RaycastHit hit;
  // The water the ray meets must be that point's, not water far beyond something in the way.
  return engine::Physics::Raycast(camera->ScreenPointToRay(screen), &hit, 100, kMask, engine::QueryTriggers::Collide) &&
         hit.layer == engine::LayerMask::NameToLayer("Water") && engine::Vector3::Distance(hit.point, at) < 2.0f;
}

// The angler stands where the bank meets the water: the ground a step ahead lies at the water's line, or the
// angler may walk no further.
bool AtTheBank(Ostrel::player::PlayerManager* angler) {
  if (!angler) return false;
  engine::Transform* t = angler->transform();
  engine::Vector3 ahead = t->position() + t->forward() * 0.8f;
  // The 0.1 lets ground just above the water count as the edge. Either half is enough: where the
  // shore is steeper but the angler can't go on, CanWalk ends the walk, and the stick isn't held
  // until the step's time runs out.
  return LocationGround::GroundHeight(angler->gameObject(), ahead, 0) <= 0.1f || !angler->CanWalk();
}

// The held rod carries everything its set asks for.
bool RodRigged(Ostrel::player::PlayerManager* angler) {
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  // Reel and line are needed whatever the set holds. The other pieces are asked for only where the
  // set has them, so a float set with an empty lure slot is complete without a lure.
  if (!rod || !set || !rod->assignReel.get() || !rod->currentRope.get()) return false;
  // An empty slot asks for nothing and a filled one needs its piece on the rod. Emptiness is
  // IsNull() on the item; the pointer itself must be valid, as it is used without a test.
  auto carried = [](const std::shared_ptr<PlayerDataManager::PlayerItem>& slot, bool has) { return slot->IsNull() || has; };
  return carried(set->setFloat, rod->assignFloat.get()) && carried(set->setWeight, rod->assignWeight.get()) &&
         carried(set->setHook, rod->assignHook.get()) && carried(set->setBait, rod->assignBait.get()) &&
         carried(set->setLure, rod->assignLure.get());
}

std::string ItemName(const std::shared_ptr<GameItem>& item) { return item ? item->name : std::string("?"); }

// A prefix: the button's number is appended and counts from 1, while a rod's indexOfSet counts
// from 0. That is why the code below adds 1 to the index to get back to a rod's button.
constexpr const char* kSetButton = "GamePanel/Content/SetButtons/Set";
constexpr const char* kRodStick = "Angler/TouchInput/RodJoystick";
constexpr const char* kReelButton = "Angler/TouchInput/ReelButton/Press";
constexpr const char* kCatchPanel = "GamePanel/CatchPanel";
constexpr const char* kRodBar = "GamePanel/Content/Strain/Rod/Track/Fill";
constexpr const char* kReelBar = "GamePanel/Content/Strain/Reel/Track/Fill";
constexpr const char* kLineBar = "GamePanel/Content/Strain/Line/Track/Fill";

GamePanel* ThePanel() { return engine::Engine::Get().world().FindObjectOfType<GamePanel>(); }

// The slots the panel shows for the chosen set, by kind.
std::string ShownSlots() {
  // An empty result means no slot is showing, and AtTheWater waits on just that before it reports
  // the set.
  std::string shown;
  GamePanel* panel = ThePanel();
  if (!panel) return shown;
  for (auto& slot : panel->setItemButons)
    if (slot.get() && slot->gameObject()->activeSelf())
      shown += (shown.empty() ? "" : ", ") + std::string(StoreManager::ItemTypeName(slot->itemType));
  return shown;
}

// A strain bar's fill as it shows on the panel.
float StrainOf(const char* bar) {
  // A fill between 0 and 1, multiplied by 100 for the reports. A bar that can't be found reads 0,
  // which the reeling code takes for an unloaded line.
  engine::GameObject* g = engine::Engine::Get().world().Find(bar);
  auto* image = g ? g->GetComponent<engine::ui::Image>() : nullptr;
  return image ? image->fillAmount() : 0.0f;
}

// The catch panel's one offered button ("Keep", "Release" or "Drop"), or "".
std::string OfferedCatchButton() {
  // Tried in this order, so if more than one showed, Keep would be chosen first. The returned word
  // is also the last part of the button's path, which the callers append to kCatchPanel.
  for (const char* option : {"Keep", "Release", "Drop"})
    if (ButtonOnScreen(std::string(kCatchPanel) + "/" + option)) return option;
  return "";
}

constexpr const char* kSlots = "GamePanel/Content/Slots/";
constexpr const char* kEquipmentWindow = "GamePanel/EquipmentItemSelect";

// For UI objects, whose position serves directly as a point on the screen. Points in the world
// have to go through the camera instead, as in GhostOnScreen.
engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

EquipmentItemSelect* TheEquipmentWindow() {
  GamePanel* panel = ThePanel();
  engine::GameObject* g = panel ? panel->currentEquipmentItemSelect.get() : nullptr;
  return g ? g->GetComponent<EquipmentItemSelect>() : nullptr;
}

// The open window's tile of an owned item (not the set's own), drawn on screen.
EquipmentItem* OwnedTile(std::string_view catalogId) {
  // Both the window and its list can be absent for a while as the window opens, so null here means
  // "not yet" to the waits that call this.
  EquipmentItemSelect* window = TheEquipmentWindow();
  engine::Transform* list = window ? window->itemsContainer.get() : nullptr;
  if (!list) return nullptr;
  for (engine::Transform* child : list->children()) {
    auto* tile = child->gameObject()->GetComponent<EquipmentItem>();
    auto* face = child->gameObject()->GetComponent<engine::ui::Graphic>();
    // The set's own piece is skipped because the drag needs a spare from the inventory. The drawn
    // test keeps out tiles that can't be seen and pressed, and a tile being destroyed can still
    // stand in the list but would be gone before the drag ends.
    if (tile && !tile->isEquipedItem && tile->itemSlot && tile->itemSlot->gameItemUniqueId == catalogId && face &&
        face->isDrawn() && !child->gameObject()->isDestroying())
      return tile;
  }
  return nullptr;
}

// Where the angler's drop target of the kind shows on screen, if it does.
bool GhostOnScreen(StoreManager::ItemType kind, engine::Vector2& screen) {
  // True only if the place now offered on the rod is for this kind of piece; after a change of
  // slot the former kind's place isn't accepted. `screen` is written only when the result is true.
  auto* angler = TheAngler();
  EquipmentDropItemTarget* ghost = angler ? angler->currentItemGhost.get() : nullptr;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!ghost || ghost->itemType != kind || !camera) return false;
  engine::Vector3 p = camera->WorldToScreenPoint(ghost->transform()->position());
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > camera->pixelWidth() || p.y > camera->pixelHeight()) return false;
  screen = {p.x, p.y};
  return true;
}

// Nothing comes in two forms here: a null pointer without an angler or a chosen set, and an item
// whose IsNull() is true for a slot that was emptied. Steps that call through the result directly
// rely on a set having been chosen before them.
std::shared_ptr<PlayerDataManager::PlayerItem> SelectedSlot(StoreManager::ItemType kind) {
  auto* angler = TheAngler();
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  return set ? set->GetPlayerItemInSetByType(kind) : nullptr;
}

}  // namespace

engine::ui::Button* FindButton(std::string_view nameOrPath) {
  engine::GameObject* g = engine::Engine::Get().world().Find(nameOrPath);
  return g ? g->GetComponent<engine::ui::Button>() : nullptr;
}

// Asks only whether it is drawn. Sticks and held buttons are looked up this way; for a button that
// must also be ready to press, use ButtonOnScreen.
bool GraphicOnScreen(std::string_view nameOrPath) {
  engine::ui::Graphic* graphic = FindGraphic(nameOrPath);
  return graphic && graphic->isDrawn();
}

engine::ui::Graphic* FindGraphic(std::string_view nameOrPath) {
  engine::GameObject* g = engine::World::current().Find(nameOrPath);
  return g ? g->GetComponent<engine::ui::Graphic>() : nullptr;
}

// Leaves the finger down: the caller must release it, since there is just this one finger for
// sticks, buttons and water. False means that nothing was pressed, so callers store the result as
// their "held" flag and may try again in the next frame. A graphic that doesn't take touches is
// refused, because the press would land on whatever lies behind it.
bool PressAndHold(engine::input::ScriptedInput& input, std::string_view nameOrPath) {
  engine::ui::Graphic* graphic = FindGraphic(nameOrPath);
  if (!graphic || !graphic->isDrawn() || !graphic->raycastTarget()) return false;
  engine::Vector2 centre = graphic->screenRect().center();
  input.MoveMouse(centre);
  input.PressMouse();
  return true;
}

// The finger goes up from the centre by `share` of half the height: at a height of 200 and a share
// of 0.9 that is 0.5 * 200 * 0.9 = 90 pixels. It stays there until someone releases it. The lookup
// after the press needs no null test, as PressAndHold has just found the same graphic.
bool PushStickUp(engine::input::ScriptedInput& input, std::string_view nameOrPath, float share) {
  if (!PressAndHold(input, nameOrPath)) return false;
  engine::Rect rect = FindGraphic(nameOrPath)->screenRect();
  engine::Vector2 centre = rect.center();
  // Pressed in this frame, pushed in the next: the stick takes the finger, then follows it.
  input.After(1, [centre, rect, share](engine::input::ScriptedInput& s) {
    s.MoveMouse({centre.x, centre.y + rect.height * 0.5f * share});
  });
  return true;
}

// A hidden button and one that is switched off both count as not there. Click and the advert steps
// lean on this to wait until a press would have an effect.
bool ButtonOnScreen(std::string_view nameOrPath) {
  engine::ui::Button* button = FindButton(nameOrPath);
  engine::ui::Graphic* graphic = button ? button->targetGraphic() : nullptr;
  return graphic && graphic->isDrawn() && button->IsInteractable();
}

// Clicks now, or does nothing and returns false if the button isn't ready. Update uses the answer
// to time its next try, while the queued steps have usually tested the button in the same frame.
bool ClickButton(engine::input::ScriptedInput& input, std::string_view nameOrPath) {
  if (!ButtonOnScreen(nameOrPath)) return false;
  engine::Vector2 centre = FindButton(nameOrPath)->targetGraphic()->screenRect().center();
  input.MoveMouse(centre);
  input.Click(centre);
  return true;
}

// ---------------------------------------------------------------------------------------------------------

SaveWatch::SaveWatch() { engine::Log::SetCapture(&SaveWatch::Capture, this); }
// The log would otherwise keep calling with a pointer to a dead object. This clears the capture
// whoever set it, so only one SaveWatch should live at a time.
SaveWatch::~SaveWatch() { engine::Log::SetCapture(nullptr, nullptr); }

// Saves are recognised by this text in the log line. If the game's message changes, the count
// stays at 0 and the auto-save step in Build runs out of time. `self` is the object that the
// constructor handed to the log.
void SaveWatch::Capture(void* self, std::string_view, std::string_view line) {
  if (line.find("* AutoSave player data *") != std::string_view::npos) ++static_cast<SaveWatch*>(self)->autoSaves_;
}

// ---------------------------------------------------------------------------------------------------------

Autoplay* Autoplay::Start(Settings settings) {
  engine::GameObject* g = engine::GameObject::Create("Autoplay");
  // The script runs across several scene loads. Without this the first load would remove the
  // object together with its steps.
  engine::DontDestroyOnLoad(g);
  auto* autoplay = g->AddComponent<Autoplay>();
  // Settings go in before Build, which reads them while it queues: Snap leaves its step out
  // without a screenshot path, and the tutorial and online choices decide which parts are queued
  // at all.
  autoplay->settings_ = std::move(settings);
  autoplay->input_ = std::make_unique<engine::input::ScriptedInput>();
  autoplay->saves_ = std::make_unique<SaveWatch>();
  autoplay->Build();
  return autoplay;
}

// At most one step is completed per frame. Begin, ready and act of a step may all run in one call,
// but the next step is looked at only in the next frame, after the input and the game have had a
// chance to move.
void Autoplay::Update() {
  if (finished_) return;
  if (current_ >= steps_.size()) return Finish(0);
  // Real time, because the menu and the repair screen stop the game clock and a wait under them
  // still has to be able to time out.
  double now = engine::Time::realtimeSinceStartup();
  // An interstitial comes when it will, as it would for a player: its countdown is waited out, the advert
  // closed with its button, and the step under way goes on from there with its time back.
  if (InterstitialInTheWay()) {
    // The start time doubles as a flag: the report is printed once per advert, and once the advert
    // is gone a set value tells that the step's time must be corrected.
    if (!interstitialSince_) {
      interstitialSince_ = now;
      Say("an interstitial advert comes up over the screen");
    }
    // A click takes two frames; the next may come once this one has had its time.
    if (now - interstitialClick_ > 0.5 && ClickButton(*input_, "AdvertPanel/Close")) {
      interstitialClick_ = now;
      Say("the interstitial advert is closed with its close button");
    }
    return;
  }
  if (interstitialSince_) {
    // Moves the start of the step by the length of the interruption. A step begun at 100 with an
    // advert from 110 to 130 gets a start of 120, so at 130 it has used 10 s and not 30. If the
    // step hadn't begun yet, the shift does no harm, as its start is set below.
    stepStart_ += now - *interstitialSince_;
    interstitialSince_.reset();
  }
  // A reference into the vector, held while begin, ready and act run. Those must not queue further
  // steps: push_back could move the elements away under the function being called, and the new
  // step would stand behind the whole remaining script anyway.
  Step& step = steps_[current_];
  if (!begun_) {
    begun_ = true;
    stepStart_ = now;
    if (step.begin) step.begin();
  }
  if (step.ready && !step.ready()) {
    // A step's own limit wins when it is above 0; otherwise the general one from the settings
    // applies. Ready is asked first, so a condition that comes true in the last frame still
    // counts.
    double timeout = step.timeout > 0 ? step.timeout : settings_.stepTimeout;
    if (now - stepStart_ > timeout) Fail(fmt::format("gave up waiting {:.0f} s for {}", timeout, step.what));
    return;
  }
  // An act may call Fail. That only sets finished_ and asks for the quit, so moving on to the next
  // step here is harmless: the next Update returns at its first line.
  if (step.act) step.act();
  ++current_;
  begun_ = false;
}

// The new step is the last one, so `steps_.back().timeout = ...` directly after this call gives it
// a limit of its own. Anything queued in between would receive that limit instead.
void Autoplay::Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
  steps_.push_back({std::move(what), {}, std::move(ready), std::move(act)});
}

// The end is worked out when the step begins, not when it is queued, which would be long before.
// One member serves all pauses because only one step runs at a time. A pause is a wait like any
// other and has to stay shorter than the general step limit, or it fails the run.
void Autoplay::Pause(double realSeconds) {
  steps_.push_back({"a pause", [this, realSeconds] { pauseUntil_ = engine::Time::realtimeSinceStartup() + realSeconds; },
                    [this] { return engine::Time::realtimeSinceStartup() >= pauseUntil_; }, {}});
}

// Queues nothing without a screenshot path. A custom timeout must therefore be set before the call
// to this, or it could land on the step in front. The files are named base-stage.png, so a stage
// name used twice writes the same file again.
void Autoplay::Snap(std::string stage) {
  if (settings_.screenshotBase.empty()) return;
  std::string path = settings_.screenshotBase + "-" + stage + ".png";
  auto begin = [this, path] {
    // 0 is waiting, 1 is written and 2 is failed. The renderer answers later through the callback,
    // and the step holds the script until then, so the next action can't change the scene before
    // the picture is taken. Without a renderer it goes straight to 2 and the run fails.
    shot_ = 0;
    engine::render::Renderer* renderer = engine::render::Renderer::Get();
    if (!renderer) {
      shot_ = 2;
      return;
    }
    renderer->RequestScreenshot(path, [this](bool written) { shot_ = written ? 1 : 2; });
  };
  steps_.push_back({"the screenshot " + path, begin, [this] { return shot_ != 0; }, [this, path] {
                      if (shot_ != 1) return Fail("the screenshot " + path + " could not be written");
                      Say("screenshot " + path);
                    }});
}

// Queues the click for its turn in the script, with the name fixed now. Inside an act use
// ClickButton, which clicks at once; the same goes for a button whose name is known only during
// the run.
void Autoplay::Click(std::string button) {
  // Pressed where it is drawn, once it is laid out on screen; the press lands in the next frame and the
  // release, which clicks, in the one after.
  Then("the button " + button, [button] { return ButtonOnScreen(button); }, [this, button] { ClickButton(*input_, button); });
}

// One line in columns: time, scene, game clock, saves and the event. The time at the front runs on
// real seconds and the one in the clock column on game seconds, so a stopped game shows as the
// first growing while the second stands still.
void Autoplay::Say(std::string_view what) {
  engine::Engine& e = engine::Engine::Get();
  std::string scene = e.scenes().GetActiveScene().name();
  if (GameManager* hub = GameManager::Instance(); hub && hub->IsScreenOpen()) scene += " + " + hub->addectiveScene.name();
  float scale = engine::Time::timeScale();
  std::string clock = fmt::format("clock {} (game {:.1f} s)", scale == 0.0f ? "stopped" : "running", e.time().time);
  std::string saves =
      fmt::format("saves: {} auto, {}/5 keys stored", saves_ ? saves_->autoSaves() : 0, CountStored().onDisk);
  // `what` is a string_view and need not end in a zero byte, so its length is passed along with
  // the pointer.
  std::fprintf(settings_.out, "[autoplay %6.1f s] %-34s | %-26s | %-30s | %.*s\n", e.time().unscaledTime, scene.c_str(),
               clock.c_str(), saves.c_str(), static_cast<int>(what.size()), what.data());
  // Written out line by line, so that the output is complete up to the last event even if the
  // process dies right after it.
  std::fflush(settings_.out);
}

// Doesn't interrupt the caller. An act that fails has to return by itself, which is why they write
// `return Fail(...)`; otherwise its remaining lines still run on a state it has just rejected.
void Autoplay::Fail(std::string_view why) {
  Say(fmt::format("FAILED: {}", why));
  Finish(1);
}

// Meant for after the shutdown, when the last save has been made. A run that was closed before the
// script ended gives 1, a failed one keeps its own code, and a run that got through must still
// pass the check of the file: four matching keys out of five give 1, all five give 0.
int Autoplay::ExitCodeAfterQuit() {
  if (!finished_) {
    std::fputs("autoplay: the run ended before the script did\n", settings_.out);
    return 1;
  }
  if (exitCode_ != 0) return exitCode_;
  // The quitting save is the run's last: what it left on disk is what the player comes back to.
  StoredCount c = CountStored();
  if (c.asHeld < 5) {
    std::fprintf(settings_.out, "autoplay: FAILED: after quitting, %d/5 keys are on disk as the game holds them (%s)\n",
                 c.asHeld, c.path.c_str());
    return 1;
  }
  return 0;
}

// The quit is only requested, so Update may be called again before the engine stops; finished_
// keeps it idle. ExitCodeAfterQuit reads the same two members later.
void Autoplay::Finish(int code) {
  if (code == 0) Say("the autoplay is through");
  exitCode_ = code;
  finished_ = true;
  engine::Engine::Get().RequestQuit();
}

// Nothing happens in the game while this runs. An `if` on settings_ out here decides once which
// steps exist, while an `if` inside a lambda looks at the game when its step comes up.
void Autoplay::Build() {
  Then("the start scene", [] { return TheStartScene() != nullptr; }, [this] {
    auto* player = TheStartScene()->videoPlayer.get();
    if (player && player->isPlaying())
      Say(fmt::format("the intro plays (clip \"{}\", {:.1f} s)", player->clip, player->length()));
    else
      Say("the intro could not play; it ended at once");
  });
  Pause(1.0);
  Snap("intro");
  Then("the end of the intro", [] { StartScene* s = TheStartScene(); return !s || s->isVideoDone; },
       [this] { Say("the intro has ended"); });
  Then("the sign-in choice or the start's load", [] {
    // Three states end the wait: the start scene is gone, it is already loading, or the choice
    // panel is up. The act then tells them apart for the report, since the script must work both
    // for a new player and for one who has signed in before.
    StartScene* s = TheStartScene();
    return !s || s->isLoading() || (s->gpgsContainer.get() && s->gpgsContainer->activeSelf());
  }, [this] {
    StartScene* s = TheStartScene();
    Say(s && !s->isLoading() ? "the sign-in choice shows" : "a sign-in kind is stored: there is no choice to make");
  });
  Pause(0.8);
  Snap("signin");
  // A new player has no sign-in kind: the choice panel shows and local play is pressed on it.
  Then("local play", [] {
    // With a sign-in kind already stored there is no button to wait for, so a load under way or a
    // start scene that is gone also passes, and the act then returns without clicking.
    StartScene* s = TheStartScene();
    return !s || s->isLoading() || ButtonOnScreen("LocalPlayButton");
  }, [this] {
    StartScene* s = TheStartScene();
    if (!s || s->isLoading()) return;
    ClickButton(*input_, "LocalPlayButton");
    Say("local play pressed");
  });
  Then("the first location", [] {
    return GameManager::Instance() && engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
  }, [this] {
    GameManager* hub = GameManager::Instance();
    const auto& country = hub->currentCountry;
    const auto* location = country.LocationAt(country.GetLocationIndexBySceneName(hub->currentScene.name()));
    Say(fmt::format("the first location is loaded: {} in {}", location ? location->name : "?", country.GetTranslateName()));
  });
  Then("the menu on top of the location", MenuOpen,
       [this] { Say("the menu is open on top of the location and the clock has stopped"); });
  Pause(1.0);
  Snap("menu");
  // The records save every 30 s of real time, also while the clock stands still under the menu.
  Then("an auto-save with the menu open", [this] { return saves_->autoSaves() >= 1; }, [this] {
    // The log line only says that a save was made. The file is read back and compared with memory
    // to see that the values really arrived there.
    StoredCount c = CountStored();
    if (c.asHeld < 5) return Fail(fmt::format("the auto-save put {}/5 keys on disk in {}", c.asHeld, c.path));
    Say("auto-saved with the menu open; the game clock stood still meanwhile");
  });
  SettingsPages();
  Click("MenuCanvas/MenuPanel/ResumeButton");
  Then("the location after resume", LocationRunning, [this] { Say("resumed: the menu is closed and the clock runs"); });
  // The tutorial run takes the place of everything below: its steps come after the resume, and the
  // fishing, accessory and equipment parts aren't queued.
  if (settings_.tutorial) return BuildTutorial();
  AnswerTutorial();
  // The location fades in from the dark mask.
  Pause(2.5);
  Snap("location");
  Click("HudCanvas/MenuButton");
  Then("the menu from the location's menu button", MenuOpen,
       [this] { Say("the location's menu button opened the menu; the clock has stopped"); });
  Click("MenuCanvas/MenuPanel/ResumeButton");
  Then("the location after the second resume", LocationRunning, [this] { Say("resumed again: the clock runs"); });
  // The order matters, as each part starts from what the former leaves. AtTheWater ends with the
  // first set's rod in the hands, which BuildFishing casts; BuildAccessories expects that rod and
  // an idle angler and ends with empty hands; BuildEquipment then takes up the second set.
  AtTheWater();
  BuildFishing();
  BuildAccessories();
  BuildEquipment();
  if (settings_.online) BuildOnline();
  BuildEconomy();
  // The menu again, abroad: a rewarded advert watched for silver (after the repair and the market, whose
  // steps begin with the purse they expect).
  Click("HudCanvas/MenuButton");
  Then("the menu over Linden Lake", MenuOpen, [this] { Say("the location's menu button opened the menu over Linden Lake"); });
  RewardedAdvert();
  Click("MenuCanvas/MenuPanel/ResumeButton");
  Then("Linden Lake after resume", LocationRunning, [this] { Say("resumed at Linden Lake"); });
  BoatRide();
}

void Autoplay::AtTheWater() {
  Then("the angler at the location", [] { return TheAngler() != nullptr; }, [this] {
    walkFrom_ = TheAngler()->transform()->position();
    Say(fmt::format("the angler stands on the bank at ({:.1f}, {:.1f}, {:.1f})", walkFrom_.x, walkFrom_.y, walkFrom_.z));
  });
  // Walking: the move stick on screen is pressed and pushed forward, and held until the angler reaches the
  // water's edge.
  constexpr const char* kStick = "Angler/TouchInput/MoveJoystick";
  Then("the move stick on screen", [] { return GraphicOnScreen(kStick); }, [this] {
    // Pressed and not released here. The angler keeps walking through the following frames until
    // the next step sees the water's edge and lifts the finger.
    PushStickUp(*input_, kStick, 0.9f);
    Say("the move stick is pushed forward");
  });
  Then("the angler at the water's edge", [] { return AtTheBank(TheAngler()); }, [this] {
    input_->ReleaseMouse();
    engine::Vector3 at = TheAngler()->transform()->position();
    Say(fmt::format("the angler walked {:.1f} m to the bank and stands at the water's edge ({:.2f} m above the water)",
                    engine::Vector3::Distance(at, walkFrom_), at.y));
  });
  // Releasing the stick doesn't have to stop him in the same frame. The set's button is pressed
  // only once his mode is back to Idle.
  Then("the angler standing still", [] {
    auto* angler = TheAngler();
    return angler && angler->playerMode == Ostrel::player::PlayerManager::PlayerMode::Idle;
  }, [this] {
  });
  Click(std::string(kSetButton) + "1");
  Then("the set's slots on the panel", [] { return !ShownSlots().empty(); },
       [this] { Say("set 1 pressed on the game panel; the panel shows its slots: " + ShownSlots()); });
  // The slots on the panel show the choice, but the rod counts only when its reel, line and all
  // the pieces of the set hang on it. The report below uses reel and line without further tests.
  Then("a rod built from the first set", [] { return RodRigged(TheAngler()); }, [this] {
    Rod* rod = TheAngler()->assignRod.get();
    std::string pieces = fmt::format("{} ({:.1f} m), reel {}, line {}", ItemName(rod->gameItem), rod->GetBlankLenght(),
                                     ItemName(rod->assignReel->gameItem), ItemName(rod->assignLine->gameItem));
    auto set = TheAngler()->GetSelectedSet();
    auto add = [&](const char* what, const std::shared_ptr<PlayerDataManager::PlayerItem>& slot) {
      if (!slot->IsNull()) pieces += fmt::format(", {} {}", what, ItemName(slot->GetGameItem()));
    };
    add("float", set->setFloat);
    add("sinker", set->setWeight);
    add("hook", set->setHook);
    add("bait", set->setBait);
    add("lure", set->setLure);
    Say("a rod is built from the first set and shown in the hands: " + pieces);
  });
  Pause(1.5);
  Snap("angler");
}

// The settings window of the menu: each page in turn, the weight unit set to pounds on the gameplay page and
// the language to Polish on the language page; back in the menu, the texts read in Polish.
void Autoplay::SettingsPages() {
  // The lambdas capture this by copy. They run long after the function has returned, so a
  // reference to the local string would dangle.
  const std::string screen = "MenuCanvas/SettingsContainer/Window/Pages/SettingsScreen/";
  Click("MenuCanvas/MenuPanel/SettingsButton");
  Then("the settings' language page", [screen] { return ButtonOnScreen(screen + "Pages/LanguagePage/Polski"); },
       [this] { Say("the settings open on the language page"); });
  Pause(0.5);
  Snap("settings-language");
  Click(screen + "Tabs/GameplayTab");
  Click(screen + "Pages/GameplayPage/WeightUnit/Button1");
  Then("pounds", [] { return UnitWeight() == 1; }, [this] { Say("gameplay page: the weight unit is now pounds"); });
  Pause(0.5);
  Snap("settings-gameplay");
  Click(screen + "Tabs/GraphicsTab");
  Pause(0.5);
  Snap("settings-graphics");
  // The wait for pounds above looked at the profile in memory; this one looks at the file. The
  // page saves as it closes, so the check can stand only after the press on the graphics tab that
  // leaves it.
  Then("the gameplay page's save", [] { return StoredUnitWeight() == 1; },
       [this] { Say("the gameplay page saved the profile as it closed: pounds are on disk"); });
  Click(screen + "Tabs/SoundTab");
  Pause(0.5);
  Snap("settings-sound");
  Click(screen + "Tabs/LanguageTab");
  Click(screen + "Pages/LanguagePage/Polski");
  // The label's text is the proof that the language changed. It is compared letter for letter, as
  // is the menu's resume label below, so a new wording in the Polish texts has to be carried over
  // here.
  Then("Polish texts", [screen] { return LabelText(screen + "Tabs/SoundTab/Label") == "Dźwięk"; },
       [this] { Say("language page: Polish chosen; the tabs read Język, Rozgrywka, Grafika, Dźwięk"); });
  Pause(0.5);
  Snap("settings-polish");
  Click("MenuCanvas/SettingsContainer/Window/BackButton");
  Then("the menu in Polish", [] { return LabelText("MenuCanvas/MenuPanel/ResumeButton/Label") == "Wróć do gry"; }, [this] {
    GameManager* hub = GameManager::Instance();
    Say(fmt::format("back in the menu, in Polish (\"{}\"); weights now read like \"{}\"",
                    LabelText("MenuCanvas/MenuPanel/ResumeButton/Label"), hub ? hub->ConvertWeight(1.5f, "F2") : "?"));
  });
}

// The menu's advert reward button: the desktop stand-in's advert counts down, its close button is pressed,
// and the reward arrives in silver coins with its notice.
void Autoplay::RewardedAdvert() {
  const std::string button = "MenuCanvas/RewardButtons/WatchAdvert/Button";
  // Shared between the steps because one measures it and later ones compare with it. A reference
  // to a plain local would dangle by then, and a copy would still hold the 0 from the time of
  // queueing.
  auto silver = std::make_shared<float>(0);
  Then("the advert reward button", [button] { return ButtonOnScreen(button); }, [this, button, silver] {
    *silver = SilverCoins();
    ClickButton(*input_, button);
    Say(fmt::format("the advert reward button pressed with {} silver", *silver));
  });
  Then("the advert's close button", [] { return ButtonOnScreen("AdvertPanel/Close"); },
       [this] { Say("the stand-in advert ran its countdown; its close button is on"); });
  Snap("advert");
  Click("AdvertPanel/Close");
  // Any rise counts and not a fixed sum, so the reward can change in the game without a change
  // here.
  Then("the reward in silver", [silver] { return SilverCoins() > *silver; }, [this, silver] {
    Say(fmt::format("rewarded: {} silver now, {} more", SilverCoins(), SilverCoins() - *silver));
  });
  Pause(1.0);
  Snap("rewarded");
}

// At Linden Lake the angler begins in the motor boat: the move stick, pushed forward, drives it out over the
// lake for a few seconds, with the boat's panel showing its speed and power.
void Autoplay::BoatRide() {
  // Filled by the first step below and read by the last, hence shared in the same way as the
  // silver in RewardedAdvert.
  auto boat = std::make_shared<engine::Ref<Ostrel::boats::Boat>>();
  auto start = std::make_shared<engine::Vector3>();
  Then("the angler in the boat", [boat] {
    GamePanel* panel = engine::FindObjectOfType<GamePanel>();
    auto* aboard = panel ? dynamic_cast<Ostrel::boats::Boat*>(panel->currentBoat.get()) : nullptr;
    if (!aboard || !TheAngler()) return false;
    *boat = aboard;
    // Being in the panel isn't enough: the angler must also stand within 0.2 m of the steering
    // point. Only then is the boat's position taken as the start from which the driven distance is
    // measured.
    return engine::Vector3::Distance(TheAngler()->transform()->position(), aboard->sterringBoatPoint->position()) < 0.2f;
  }, [this, boat, start] {
    *start = (*boat)->transform()->position();
    Say("the angler begins Linden Lake at the helm of the motor boat; the game panel holds it as the current boat");
  });
  constexpr const char* kStick = "Angler/TouchInput/MoveJoystick";
  Then("the move stick on screen", [] { return GraphicOnScreen(kStick); }, [this] {
    PushStickUp(*input_, kStick, 1.0f);
    Say("the move stick is pushed forward: the throttle opens");
  });
  // The stick stays pushed during the pause and the picture, so the boat is shown driving.
  Pause(5.0);
  Snap("boat");
  Then("the boat under way", [boat] { return boat->get() && (*boat)->GetVelocitySpeed() > 0.5f; }, [this, boat, start] {
    Ostrel::boats::Boat* b = boat->get();
    auto* panel = engine::FindObjectOfType<Ostrel::boats::BoatControlPanel>();
    Say(fmt::format("under way: throttle {:.0f} %, {:.2f} m/s, {:.1f} m from where it lay; the boat's panel reads \"{}\" and \"{}\"",
                    b->GetPowerThrole() * 100, b->GetVelocitySpeed(), engine::Vector3::Distance(b->transform()->position(), *start),
                    panel && panel->speedText.get() ? panel->speedText->text() : "?",
                    panel && panel->powerText.get() ? panel->powerText->text() : "?"));
    // Released last, so that the throttle, speed and panel texts reported above are those of the
    // boat under power.
    input_->ReleaseMouse();
  });
}

// `stage` goes in front of the picture names, so the whole sequence can be queued more than once
// without one fishing overwriting the pictures of another.
void Autoplay::BuildFishing(const std::string& stage) {
  // On the touch screen: a finger on the water picks the cast point and the cast cursor casts, the rod stick
  // strikes, the reel button reels against the strain bars, and the catch panel's button decides the fish's
  // fate.
  Then("the rod rigged in the hands", [] {
    // Asks for a float and a bait, so this part is for a float set. The spinning set, which has a
    // lure, is cast by BuildEquipment.
    Rod* rod = HeldRod();
    return rod && rod->currentRope.get() && rod->assignFloat.get() && rod->assignBait.get();
  }, [this] {
    // A fight of its own: nothing of an earlier one carries over.
    reelingSince_ = -1;
    stickHeld_ = reeling_ = false;
    easedOff_ = 0;
    highestLine_ = 0;
    lastCatch_.reset();
  });
  Pause(1.0);
  CastOnTheWater(0, stage);
  Pause(1.0);
  Snap(stage + "fishing");
  // Bites are checked every 6 s of game time, and a fish may refuse the bait: minutes may pass. A float rod
  // signals the bite with its float going under (the panel's bite signal is for rods without a float).
  Then("a bite", [] {
    // Passes at the first bite. The fish may have let go again by the time the picture is taken;
    // StrikeAndLand begins with a wait of its own that copes with that.
    FishController* fish = RodFish();
    return fish && fish->fishStage == FishStage::Bite;
  }, [this] {
    FishController* fish = RodFish();
    Say(fmt::format("a bite: the float goes under, a {} takes the bait", fish->fishSO ? fish->fishSO->fishName : "fish"));
  });
  steps_.back().timeout = 900;
  Snap(stage + "bite");
  StrikeAndLand(stage);
  // The empty name takes whichever button the panel offers, since the catch decides what that is.
  ActOnTheCatch("");
}

// Casts the rod in the hands and ends with the line settled. The distances are tried in the given
// order on each frame and the first that shows open water wins, so put the preferred one first.
// For `pictures`, nullopt means no pictures, while an empty string means pictures without a
// prefix. `keepAim` holds the cursor on the chosen spot while the camera swings; without it the
// finger rests at one place on the screen.
void Autoplay::CastOnTheWater(float sideways, std::optional<std::string> pictures, std::vector<float> distances,
                              bool keepAim) {
  Then("a point on the water ahead", [this, sideways, distances] {
    engine::Vector2 screen;
    for (float metres : distances)
      if (WaterOnScreen(metres, screen, sideways, &castTarget_)) {
        // Copied only on success: WaterOnScreen may have written `screen` for a distance that then
        // failed its ray test.
        castScreen_ = screen;
        return true;
      }
    return false;
  }, [this] {
    input_->MoveMouse(castScreen_);
    input_->PressMouse();
  });
  Then("the cast cursor on the water", [] {
    auto* cast = TheAngler()->GetPlayerCastManager();
    return cast && cast->currentCastCursor.get();
  }, [this] { Say("the cast cursor shows on the water under the finger"); });
  // The camera swings to the cast view while the finger rests; the cursor follows the water under it (or the
  // finger follows the point it aims at).
  if (keepAim) {
    // Aims again every frame: the same world point moves across the screen as the camera swings,
    // so the finger has to follow it to keep the cursor there. The work is done in ready because
    // that is what runs each frame.
    Then("the aim kept on the point", [this] {
      engine::render::Camera* camera = engine::render::Camera::main();
      engine::Vector3 p = camera ? camera->WorldToScreenPoint(castTarget_) : engine::Vector3{};
      if (p.z > 0) input_->MoveMouse({p.x, p.y});
      if (aimSince_ < 0) aimSince_ = engine::Time::realtimeSinceStartup();
      // A negative aimSince_ means not started. It takes the time of the first frame, lets 2.5 s
      // pass, and is put back to -1 so that the next cast starts afresh. The limit of 5 s set
      // below has to stay above this.
      if (engine::Time::realtimeSinceStartup() - aimSince_ < 2.5) return false;
      aimSince_ = -1;
      return true;
    });
    steps_.back().timeout = 5;
  } else {
    Pause(2.5);
  }
  Then("the finger off the water", [] { return true; }, [this] {
    input_->ReleaseMouse();
    auto* cast = TheAngler()->GetPlayerCastManager();
    engine::Vector3 p = cast->GetCastWaterPosition();
    float d = engine::Vector3::Distance(HeldRod()->GetStartLinePointPosition(), p);
    Say(fmt::format("the finger lifts: the cursor stays on the water at ({:.1f}, {:.1f}), {:.1f} m from the rod tip",
                    p.x, p.z, d));
  });
  Pause(0.5);
  if (pictures) Snap(*pictures + "cast-cursor");
  Click("CastCursor");
  // Any mode but Idle shows that the click on the cursor was taken. The mode at that moment also
  // names the kind of cast.
  Then("the cast", [] { return TheFishingMode() != FishingMode::Idle; }, [this] {
    auto* controller = TheAngler()->playerFishingManager.get();
    const char* kind = TheFishingMode() == FishingMode::CastNear     ? "near"
                       : TheFishingMode() == FishingMode::CastMedium ? "medium"
                                                                      : "far";
    Say(fmt::format("a {} cast of {:.1f} m", kind, controller->castingPointDistance));
  });
  Then("the line in flight", [] { return TheFishingMode() == FishingMode::CastFollow; },
       [this] { Say("the line flies out to the point"); });
  Then("the line settled on the water", [] { return TheFishingMode() == FishingMode::Fishing; }, [this] {
    engine::Vector3 end = HeldRod()->currentRope->GetContainerBody(0)->transform()->position();
    Say(fmt::format("the float lies on the water at ({:.1f}, {:.1f}): fishing; the panel shows the strain bars, "
                    "the cut-line button and the reel button",
                    end.x, end.z));
  });
}

// Needs the held rod's line in the water; the fish may be biting already or come later. It ends
// with the catch panel open and the experience noted, so ActOnTheCatch has to follow, or the fish
// stays in the hand.
void Autoplay::StrikeAndLand(std::optional<std::string> pictures) {
  // The strike: the rod stick pushed up past 0.7 while the fish bites. A fish that lets go first is waited
  // for again with the finger off the stick, so that the next bite is armed.
  Then("a hooked fish", [this] {
    FishController* fish = RodFish();
    if (fish && fish->fishStage == FishStage::IsCatch) return true;
    bool biting = fish && fish->fishStage == FishStage::Bite;
    // stickHeld_ limits this to one push per bite, as ready runs every frame. It takes the result
    // of the push, so a stick that couldn't be pressed is tried again in the next frame.
    if (biting && !stickHeld_) stickHeld_ = PushStickUp(*input_, kRodStick, 0.9f);
    if (!biting && stickHeld_) {
      input_->ReleaseMouse();
      stickHeld_ = false;
    }
    return false;
  }, [this] {
    input_->ReleaseMouse();
    stickHeld_ = false;
    FishController* fish = RodFish();
    Say(fmt::format("struck: the rod stick pushed up hooks the {}", fish->fishSO ? fish->fishSO->fishName : "fish"));
  });
  steps_.back().timeout = 900;
  Then("the reel button on screen", [] { return GraphicOnScreen(kReelButton); }, [this] {
    // Game time, in which the 2 s and 8 s of the waits below are measured too. The three values
    // are reset for each fight, since they end up in its report.
    reelingSince_ = engine::Time::time();
    highestLine_ = 0;
    easedOff_ = 0;
    reeling_ = PressAndHold(*input_, kReelButton);
    Say("the reel button is held: reeling in");
  });
  // The player eases off while the line's bar runs red and reels on once it is back in the green.
  auto reelAgainstTheBars = [this] {
    // Copied into each of the following waits, so the reeling goes on whichever of them is
    // current. It works on members, which lets one step take over with the finger just as the
    // former left it.
    float line = StrainOf(kLineBar);
    highestLine_ = std::max(highestLine_, line);
    // Two limits with a gap between them. At 0.92 the finger lifts, at 0.75 it stays off, and at
    // 0.58 it presses again; a single limit would make it flicker from frame to frame. The press
    // also needs the mode Fishing, so nothing is held once the landing has begun.
    if (reeling_ && line >= 0.9f) {
      input_->ReleaseMouse();
      reeling_ = false;
      ++easedOff_;
    } else if (!reeling_ && line <= 0.6f && TheFishingMode() == FishingMode::Fishing) {
      reeling_ = PressAndHold(*input_, kReelButton);
    }
  };
  Then("the fight under way", [this, reelAgainstTheBars] {
    reelAgainstTheBars();
    Rod* rod = HeldRod();
    // The tension and the 2 s make sure that there is a pull to report. Leaving the mode Fishing
    // ends the wait as well, so a small fish landed at once doesn't leave the script stuck here.
    return (rod && rod->fishPointer.get() && rod->currentLineTension > 0.05f &&
            engine::Time::time() - reelingSince_ > 2.0) ||
           TheFishingMode() != FishingMode::Fishing;
  }, [this] {
    Say(fmt::format("the fight: the strain bars show rod {:.0f} %, reel {:.0f} %, line {:.0f} %", StrainOf(kRodBar) * 100,
                    StrainOf(kReelBar) * 100, StrainOf(kLineBar) * 100));
  });
  // The picture of the fight waits a little for a pull that shows on the bars (their colour fades in with
  // the load), never past the fight.
  Then("a pull on the line", [this, reelAgainstTheBars] {
    reelAgainstTheBars();
    bool pulled = StrainOf(kLineBar) >= 0.2f || engine::Time::time() - reelingSince_ > 8.0;
    return pulled || TheFishingMode() != FishingMode::Fishing;
  }, {});
  steps_.back().timeout = 300;
  if (pictures) Snap(*pictures + "fight");
  Then("the fish at the bank", [reelAgainstTheBars] {
    reelAgainstTheBars();
    // FishHeld counts too, so a landing that is already over when this step is asked isn't missed.
    FishingMode m = TheFishingMode();
    return m == FishingMode::GetFish || m == FishingMode::GetFishLandingNet || m == FishingMode::FishHeld;
  }, [this] {
    if (reeling_) input_->ReleaseMouse();
    reeling_ = false;
    Say(fmt::format("{} (the line's bar reached {:.0f} %; the reel eased off {} times as it ran red)",
                    TheFishingMode() == FishingMode::GetFishLandingNet ? "the fish is at the bank: landing it with the net"
                                                                       : "the fish is at the bank: landing it by hand",
                    highestLine_ * 100, easedOff_));
  });
  steps_.back().timeout = 600;
  Then("the fish in the hand", [] { return TheFishingMode() == FishingMode::FishHeld; }, [this] {
    auto* fish = dynamic_cast<FishController*>(TheAngler()->currentFishHeld.get());
    if (!fish) return Fail("the angler holds no fish");
    GameManager* hub = GameManager::Instance();
    Say(fmt::format("caught: {} ({}), {} kg, {:.1f} cm ({})", fish->fishSO ? fish->fishSO->fishName : "?",
                    fish->fishSO ? fish->fishSO->assetName : "?", fmt::format("{:.3f}", fish->weight),
                    fish->GetLenght(), hub ? hub->ConvertWeight(fish->weight, "F2") : ""));
  });
  steps_.back().timeout = 120;
  // The catch panel scores the fish; the header comes a second later.
  Then("the catch panel and the player header", [] {
    GamePanel* panel = ThePanel();
    // The following steps use the catch panel and the header without testing them, so all of it
    // has to be there first: the fish panel, the header and a button to press.
    return panel && panel->GetCurrentFishPanel() && panel->currentPlayerHeader.get() && !OfferedCatchButton().empty();
  }, {});
  Pause(1.0);
  Then("the catch panel's stars", [] { return true; }, [this] {
    FishInfoPanel* catchPanel = ThePanel()->GetCurrentFishPanel();
    // Keeps hold of the catch itself, since the panel that shows it closes once the button is
    // pressed.
    lastCatch_ = catchPanel->catchFish;
    int stars = 0;
    for (auto& star : catchPanel->starImage) stars += star.get() && star->enabled() ? 1 : 0;
    PlayerHeader* header = ThePanel()->currentPlayerHeader.get();
    // The text as shown before the button is pressed. ActOnTheCatch waits for the header to read
    // differently, so this must be noted first.
    headerExpBefore_ = header->expText->text();
    Say(fmt::format("the catch panel: {} | {} | {} | {} stars | it offers: {}; the header shows level {}, experience "
                    "{}, silver {}, gold {}",
                    catchPanel->fishNameText->text(), catchPanel->fishWeightText->displayedText(),
                    catchPanel->fishExpText->displayedText(), stars, OfferedCatchButton(), header->levelText->text(),
                    headerExpBefore_, header->silverCoinsText->text(), header->goldCoinsText->text()));
  });
  if (pictures) Snap(*pictures + "catch-panel");
}

// With a name it waits until exactly that button is offered; with an empty one it takes whatever
// is there. Either way the button is read again when it is pressed and kept for the report.
void Autoplay::ActOnTheCatch(std::string button) {
  Then("the catch panel's button", [button] { return button.empty() ? !OfferedCatchButton().empty() : OfferedCatchButton() == button; },
       [this] {
    pressedCatchButton_ = OfferedCatchButton();
    ClickButton(*input_, std::string(kCatchPanel) + "/" + pressedCatchButton_);
  });
  Then("the experience risen in the header", [this] {
    PlayerHeader* header = ThePanel()->currentPlayerHeader.get();
    // A header that has already closed passes as well, since there is then no text left to
    // compare; the report shows "?" in its place.
    return !header || header->expText->text() != headerExpBefore_;
  }, [this] {
    PlayerHeader* header = ThePanel()->currentPlayerHeader.get();
    auto profile = PlayerDataManager::instance()->GetPlayerData();
    Say(fmt::format("{} pressed: the header's experience goes from {} to {} (level {}); coins {} silver, {} gold; "
                    "{} fish kept in all",
                    pressedCatchButton_, headerExpBefore_, header ? header->expText->text() : "?",
                    header ? header->levelText->text() : "?", header ? header->silverCoinsText->text() : "?",
                    header ? header->goldCoinsText->text() : "?", profile->totalFish));
  });
  Then("the angler idle again", [] { return TheFishingMode() == FishingMode::Idle; }, [this] {
    Say("the fish is gone from the hand: the catch panel and the header close and the angler can cast again");
  });
  steps_.back().timeout = 30;
  Pause(1.0);
}


// ---------------------------------------------------------------------------------------------------------
// The bank accessories

namespace {

using Kind = StoreManager::ItemType;

// A window being destroyed counts as closed. The waits for the closed window rely on that, and no
// step gets hold of tiles that are about to vanish.
AccessoryItemSelect* TheAccessoryWindow() {
  GamePanel* panel = ThePanel();
  engine::GameObject* g = panel ? panel->currentAccessoryItemSelect.get() : nullptr;
  return g && !g->isDestroying() ? g->GetComponent<AccessoryItemSelect>() : nullptr;
}

Ostrel::player::PlayerAccessoryManager* ThePlacement() {
  Ostrel::player::PlayerManager* angler = TheAngler();
  return angler ? angler->gameObject()->GetComponent<Ostrel::player::PlayerAccessoryManager>() : nullptr;
}

// The first placed accessory carrying a component of that type.
template <class T>
T* Placed() {
  // Looks only among the accessories the angler has placed, skipping entries whose object is gone.
  // Null means not placed yet, which is what the waits after a drag test for.
  auto* placement = ThePlacement();
  if (!placement) return nullptr;
  for (auto& ref : placement->listUsedAccessory)
    if (AccessoryDropItem* placed = ref.get())
      if (T* t = placed->gameObject()->GetComponent<T>()) return t;
  return nullptr;
}

engine::Transform* TabOf(AccessoryItemSelect* window, Kind kind) {
  if (!window) return nullptr;
  switch (kind) {
    case Kind::FishNet: return window->fishnetCategoryButton.get();
    case Kind::RodSupport: return window->rodPodCategoryButton.get();
    case Kind::Signalizer: return window->signalizerCategoryButton.get();
    case Kind::Groundbait: return window->groundbaitCategoryButton.get();
    case Kind::Slingshot: return window->slingshotCategoryButton.get();
    case Kind::FishFinder: return window->fishfinderCategoryButton.get();
    // Kinds without a tab give null, so ShowAccessoryTab for such a kind would wait until its time
    // runs out.
    default: return nullptr;
  }
}

// The tile of the shown tab holding an item of that catalog id that is not in use.
EquipmentItem* TileOf(std::string_view catalogId) {
  AccessoryItemSelect* window = TheAccessoryWindow();
  engine::Transform* list = window ? window->itemsContainer.get() : nullptr;
  if (!list) return nullptr;
  // The test for isOut matters with the two alarms, which share one catalog id: once the first is
  // on the pod, the second drag must not pick the tile of the one in use.
  for (engine::Transform* child : list->children())
    if (auto* tile = child->gameObject()->GetComponent<EquipmentItem>();
        tile && !child->gameObject()->isDestroying() && tile->itemSlot && !tile->itemSlot->isOut &&
        tile->itemSlot->gameItemUniqueId == catalogId)
      return tile;
  return nullptr;
}

// Rejects only points behind the camera. Unlike WaterOnScreen it doesn't check the edges of the
// picture or what lies in between, so the caller has to choose a point that is in view.
std::optional<engine::Vector2> ScreenOf(engine::Vector3 world) {
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return std::nullopt;
  engine::Vector3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0) return std::nullopt;
  return engine::Vector2{p.x, p.y};
}

// A point of the ground `ahead` metres in front of the angler and `sideways` to his right, at the ground's
// height there (the bottom under the water).
engine::Vector3 GroundAhead(float ahead, float sideways) {
  // Needs an angler, as it isn't tested here. A negative `sideways` goes to his left: (2.4, -0.7)
  // is 2.4 m ahead and 0.7 m left.
  Ostrel::player::PlayerManager* angler = TheAngler();
  engine::Vector3 f = angler->transform()->forward(), r = angler->transform()->right();
  f.y = r.y = 0;
  engine::Vector3 at = angler->transform()->position() + f.Normalized() * ahead + r.Normalized() * sideways;
  at.y = LocationGround::GroundHeight(angler->gameObject(), at, -5);
  return at;
}

// The float of a rod, or where its line ends.
engine::Vector3 FloatOf(Rod* rod) {
  // Without a line the answer is the world's origin, not an error. Ask only for rods that have
  // been cast.
  return rod && rod->currentRope.get() ? rod->currentRope->GetContainerBody(0)->transform()->position()
                                       : engine::Vector3::zero();
}

// Takes any rod, so it also names the fish on a rod lying on the pod. The word "fish" is used when
// the species isn't known.
std::string SpeciesOf(Rod* rod) {
  auto* fish = rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr;
  return fish && fish->fishSO ? fish->fishSO->fishName : "fish";
}

}  // namespace

// Two waits: the tab has to be drawn before it is clicked, and the window has to report the new
// kind before a tile is looked for.
void Autoplay::ShowAccessoryTab(int kind) {
  const std::string name(StoreManager::ItemTypeName(static_cast<Kind>(kind)));
  Then("the accessory window's " + name + " tab", [kind] {
    engine::Transform* tab = TabOf(TheAccessoryWindow(), static_cast<Kind>(kind));
    auto* image = tab ? tab->gameObject()->GetComponent<engine::ui::Graphic>() : nullptr;
    return image && image->isDrawn();
  }, [this, kind] {
    engine::Transform* tab = TabOf(TheAccessoryWindow(), static_cast<Kind>(kind));
    engine::Vector2 c = tab->gameObject()->GetComponent<engine::ui::Graphic>()->screenRect().center();
    input_->MoveMouse(c);
    input_->Click(c);
  });
  Then("the " + name + " tiles", [kind] {
    // Until the window names this kind, TileOf would still search the tiles of the former tab.
    auto shown = TheAccessoryWindow() ? TheAccessoryWindow()->GetCurrentItemType() : std::nullopt;
    return shown && static_cast<int>(*shown) == kind;
  }, {});
  Pause(0.3);
}

// Presses the tile, pulls it to `target` and lets go. `target` is asked again on every frame
// because the place can move on the screen; nullopt makes the drag wait where it is.
void Autoplay::DragTile(std::string catalogId, std::function<std::optional<engine::Vector2>()> target, std::string what) {
  Then("the tile for " + what, [catalogId] {
    EquipmentItem* tile = TileOf(catalogId);
    auto* graphic = tile ? tile->gameObject()->GetComponent<engine::ui::Graphic>() : nullptr;
    return graphic && graphic->isDrawn();
  }, [this, catalogId] {
    dragAt_ = TileOf(catalogId)->gameObject()->GetComponent<engine::ui::Graphic>()->screenRect().center();
    dragStart_ = dragAt_;
    // Phase 0 lifts the tile out of the list and phase 1 carries it to the target. dragHeld_
    // counts the frames spent on the target.
    dragPhase_ = 0;
    dragHeld_ = 0;
    input_->MoveMouse(dragAt_);
    input_->PressMouse();
  });
  // Up and out of the window first (a sideways pull scrolls the list), then over the target, a step a frame.
  Then("the tile dragged over " + what, [this, target] {
    if (dragPhase_ == 0) {
      dragAt_.y += 12;
      input_->MoveMouse(dragAt_);
      // At 12 pixels a frame the lift takes 12 frames, ending 144 pixels above the start.
      if (dragAt_.y >= dragStart_.y + 140) dragPhase_ = 1;
      return false;
    }
    auto aim = target();
    if (!aim) return false;
    engine::Vector2 d = *aim - dragAt_;
    float step = 24;
    // At most 24 pixels a frame. Within the last 24 it lands exactly on the aim, where a full step
    // would overshoot and swing back and forth around it. At a distance of 100 it takes four steps
    // of 24 and a last one of 4.
    dragAt_ = d.Magnitude() <= step ? *aim : dragAt_ + d.Normalized() * step;
    input_->MoveMouse(dragAt_);
    // Ten frames on the target before the release, which gives the game time to notice the tile
    // there. They add up and needn't follow one another, so a target that moves off briefly
    // doesn't restart the count.
    if (engine::Vector2::Distance(dragAt_, *aim) < 1) ++dragHeld_;
    return dragHeld_ >= 10;
  }, [this] { input_->ReleaseMouse(); });
  // Has to come before the Pause, which adds a step of its own and would otherwise receive the
  // limit.
  steps_.back().timeout = 20;
  Pause(0.4);
}

// From 0 up `place` is a fixed place on the pod, -1 is the place where the fish bit and -2 the
// other one. `put` chooses between the arrow that lays the held rod down and the one that takes a
// rod up.
void Autoplay::TapRodPlaceArrow(int place, bool put) {
  const std::string what = std::string(put ? "the put-down arrow" : "the take-up arrow") + " of " +
                           (place >= 0    ? "place " + std::to_string(place)
                            : place == -1 ? std::string("the biting rod's place")
                                          : std::string("the other rod's place"));
  Then(what, [this, place, put] {
    // Worked out when the step runs, because bitePlace_ is known only after an alarm has sounded.
    // With two rods on the pod the other place is 1 - bitePlace_: a bite on 1 gives 0.
    const int at = place >= 0 ? place : place == -1 ? bitePlace_ : 1 - bitePlace_;
    for (auto* arrow : engine::FindObjectsOfType<RodPodDropGetUI>())
      if (arrow->indexOfRodContiner == at) {
        engine::ui::Image* shown = arrow->GetActiveArrowActionImage();
        auto* wanted = arrow->arrowActionImage[put ? RodPodDropGetUI::kPutDown : RodPodDropGetUI::kTakeUp].get();
        auto* angler = TheAngler();
        // An arrow can show either of its two pictures, so the wanted one must be the active one.
        // While a rod is still being laid down or taken up, the tap waits.
        return shown && shown == wanted && shown->isDrawn() && angler && !angler->CheckIsDropGetAnimationPlay();
      }
    return false;
  }, [this, place, put] {
    const int at = place >= 0 ? place : place == -1 ? bitePlace_ : 1 - bitePlace_;
    // The places stand close and each arrow's whole round takes touches, so a neighbour's may lie over part
    // of this one: the finger goes to a part of the arrow where this round is the top-most, as a player's would.
    RodPodDropGetUI* mine = nullptr;
    for (auto* arrow : engine::FindObjectsOfType<RodPodDropGetUI>())
      if (arrow->indexOfRodContiner == at) mine = arrow;
    if (!mine) return;
    engine::Rect r = mine->arrowActionImage[put ? RodPodDropGetUI::kPutDown : RodPodDropGetUI::kTakeUp]->screenRect();
    // The centre is the first point tried and also the fallback when none of the probes finds this
    // arrow on top.
    engine::Vector2 c = r.center();
    if (engine::ui::UiSystem* ui = engine::ui::UiSystem::current())
      for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
          // Shares of the width and height: on a round 100 wide the columns lie at 50, 30, 70, 15
          // and 85. The first point whose top-most object is this arrow ends both loops.
          engine::Vector2 p{r.x + r.width * fx, r.y + r.height * fy};
          engine::ui::UiRaycastHit hit = ui->Raycast(p);
          if (hit && hit.gameObject == mine->gameObject()) {
            c = p;
            goto found;
          }
        }
  found:
    input_->MoveMouse(c);
    input_->Click(c);
  });
}

// The aim is kept on its point because the two rods have to lie side by side, at -0.6 and 0.6 m.
// With a finger resting on the screen the camera's swing would shift where each float lands.
void Autoplay::CastAndLayOnThePod(int place, float sideways) {
  CastOnTheWater(sideways, std::nullopt, {11, 12, 10, 13, 9}, true);
  TapRodPlaceArrow(place, true);
  Then("the rod on the pod's place " + std::to_string(place), [place] {
    RodPod* pod = Placed<RodPod>();
    // The rod on its place isn't enough: the hands must be empty and the movement over, since the
    // next step may press a set button or open the window.
    return pod && pod->GetRodsList()[static_cast<size_t>(place)].get() && !HeldRod() &&
           !TheAngler()->CheckIsDropGetAnimationPlay();
  }, [this, place] {
    Rod* rod = Placed<RodPod>()->GetRodsList()[static_cast<size_t>(place)].get();
    engine::Vector3 f = FloatOf(rod);
    Say(fmt::format("the put-down arrow lays the cast rod of set {} on the pod's place {}; its float stays on the water "
                    "at ({:.1f}, {:.1f}) and the set's button is out",
                    rod->indexOfSet + 1, place, f.x, f.z));
  });
}

void Autoplay::BuildAccessories() {
  // Until the shop comes the new player is handed what the shop would sell: a rod pod, two bite alarms, a
  // slingshot, a bag of roach groundbait and a fish finder; the keep net is the player's own.
  Then("the angler back at the bank", [] { return TheFishingMode() == FishingMode::Idle && HeldRod(); }, [this] {
    PlayerDataManager* records = PlayerDataManager::instance();
    StoreManager* store = StoreManager::instance();
    // The alarm is listed twice because each one on the pod is an item of its own. An id that the
    // store doesn't know is passed over here and shows up later, when the wait for its tile runs
    // out of time.
    for (auto [kind, id] : {std::pair{Kind::RodSupport, "rodpod_three"}, {Kind::Signalizer, "alarm_electronic"},
                            {Kind::Signalizer, "alarm_electronic"}, {Kind::Slingshot, "slingshot_30"},
                            {Kind::Groundbait, "groundbait_roach"}, {Kind::FishFinder, "fishfinder_pro"}})
      if (auto item = store->FindGameItem(kind, id)) records->AddGameItemToInventory(*item);
    Say("the player is handed a rod pod, two electronic bite alarms, a slingshot, roach groundbait and a fish finder");
  });
  Click("GamePanel/Content/AccessoryButton");
  Then("the accessory window", [] { return TheAccessoryWindow() != nullptr; },
       [this] { Say("the accessory button opens the accessory window"); });
  Pause(0.6);

  // The rod pod onto the bank in front of the angler, the keep net onto the water to his left.
  ShowAccessoryTab(static_cast<int>(Kind::RodSupport));
  DragTile("rodpod_three", [] { return ScreenOf(GroundAhead(0.75f, 0)); },
           "the bank in front of the angler");
  Then("the rod pod on the bank", [] { return Placed<RodPod>() != nullptr; }, [this] {
    RodPod* pod = Placed<RodPod>();
    engine::Vector3 at = pod->transform()->position();
    Say(fmt::format("the rod pod is dragged out of the window onto the bank at ({:.1f}, {:.2f}, {:.1f}), facing the "
                    "water; its condition is {:.1f} %",
                    at.x, at.y, at.z, pod->GetPlayerItem()->condition * 100));
  });
  ShowAccessoryTab(static_cast<int>(Kind::FishNet));
  // The angler stands where the ground 0.8 m ahead meets the water, so 2.4 m lands the net in the
  // water, and 0.7 m to the left keeps it beside the pod at 0.75 m.
  DragTile("keepnet_10", [] { return ScreenOf(GroundAhead(2.4f, -0.7f)); },
           "the water at the bank");
  Then("the keep net on the water", [] { return Placed<FishNet>() != nullptr; }, [this] {
    engine::Vector3 at = Placed<FishNet>()->transform()->position();
    Say(fmt::format("the keep net is dragged onto the water at ({:.1f}, {:.2f}, {:.1f}), its bag in the water",
                    at.x, at.y, at.z));
  });

  // Two bite alarms onto the pod's first two alarm places.
  ShowAccessoryTab(static_cast<int>(Kind::Signalizer));
  // The place for an alarm has to show on the pod before the tile is pulled, as it is the target
  // of the drag. `place` is captured by value, so each queued step keeps its own number.
  for (int place = 0; place < 2; ++place) {
    Then("the alarm place " + std::to_string(place), [place] {
      RodPod* pod = Placed<RodPod>();
      return pod && pod->signalizerGhosts[static_cast<size_t>(place)].get();
    }, {});
    DragTile("alarm_electronic", [place]() -> std::optional<engine::Vector2> {
      RodPod* pod = Placed<RodPod>();
      auto* ghost = pod ? pod->signalizerGhosts[static_cast<size_t>(place)].get() : nullptr;
      if (!ghost) return std::nullopt;
      return ScreenOf(ghost->transform()->position());
    }, "the pod's alarm place " + std::to_string(place));
  }
  Then("two alarms on the pod", [] {
    RodPod* pod = Placed<RodPod>();
    return pod && pod->GetSignalizersList()[0].get() && pod->GetSignalizersList()[1].get();
  }, [this] { Say("two bite alarms are dropped onto the pod's first two places; their front rests give way to them"); });
  Click("GamePanel/AccessoryItemSelect/Close");
  Then("the window closed", [] { return TheAccessoryWindow() == nullptr; }, {});

  // Two cast rods laid on the pod: the first set's, and the third set's beside it.
  CastAndLayOnThePod(0, -0.6f);
  // The first rod now lies on the pod and the hands are free, so the third set can be built.
  Click(std::string(kSetButton) + "3");
  Then("a rod built from the third set", [] { return RodRigged(TheAngler()) && HeldRod()->assignBait.get(); },
       [this] { Say("set 3 pressed: its float rod with bread is built in the hands"); });
  Pause(1.0);
  CastAndLayOnThePod(1, 0.6f);

  // The slingshot into the left hand, a ball of groundbait into its pouch, and a shot over the floats.
  Click("GamePanel/Content/AccessoryButton");
  Then("the accessory window again", [] { return TheAccessoryWindow() != nullptr; }, {});
  Pause(0.4);
  ShowAccessoryTab(static_cast<int>(Kind::Slingshot));
  DragTile("slingshot_30",
           [] { return ScreenOf(GroundAhead(6, 0) + engine::Vector3{0, 0.5f, 0}); }, "the world");
  Then("the slingshot in the hand", [] { return TheAngler()->assignSlingshot.get() != nullptr; },
       [this] { Say("the slingshot is dragged out of the window into the angler's left hand"); });
  ShowAccessoryTab(static_cast<int>(Kind::Groundbait));
  Then("the pouch's drop place", [] {
    Slingshot* slingshot = TheAngler()->assignSlingshot.get();
    return slingshot && slingshot->groundbaitGhost.get();
  }, {});
  Pause(1.0);
  DragTile("groundbait_roach", []() -> std::optional<engine::Vector2> {
    Slingshot* slingshot = TheAngler()->assignSlingshot.get();
    auto* ghost = slingshot ? slingshot->groundbaitGhost.get() : nullptr;
    if (!ghost) return std::nullopt;
    return ScreenOf(ghost->transform()->position());
  }, "the slingshot's pouch");
  Then("a ball in the pouch", [] {
    Slingshot* slingshot = TheAngler()->assignSlingshot.get();
    return slingshot && slingshot->LoadedBall();
  }, [this] {
    auto bags = PlayerDataManager::instance()->GetAllPlayerItemsInEquipmentByType(Kind::Groundbait);
    Say(fmt::format("a ball of roach groundbait is dropped into the pouch; {} kg are left in the bag",
                    bags.empty() ? 0.0f : bags.front()->amount));
  });
  // The panel's shoot button is held until the aim reaches the floats, then let go.
  Then("the slingshot's shoot button", [] { return GraphicOnScreen("GamePanel/SlingshotPanel/Shoot"); },
       [this] { PressAndHold(*input_, "GamePanel/SlingshotPanel/Shoot"); });
  Then("the aim over the floats", [] {
    Slingshot* slingshot = TheAngler()->assignSlingshot.get();
    RodPod* pod = Placed<RodPod>();
    if (!slingshot || !pod || !slingshot->slingshotPanel.get() || !slingshot->LoadedBall()) return false;
    // The aim is the middle between the two floats, so the bait falls where both rods fish.
    engine::Vector3 floats = (FloatOf(pod->GetRodsList()[0].get()) + FloatOf(pod->GetRodsList()[1].get())) * 0.5f;
    engine::Vector3 from = slingshot->transform()->position();
    // The distance over the ground as a share of the slingshot's reach. Floats 10 m away with a
    // Power() of 20 need 0.5, and the button is let go from 0.49 on, as the value climbs in steps
    // from frame to frame.
    float want = std::hypot(floats.x - from.x, floats.z - from.z) / slingshot->Power();
    return slingshot->slingshotPanel->shotPower >= want - 0.01f;
  }, [this] {
    input_->ReleaseMouse();
    Say(fmt::format("the shoot button is held until the shot cursor lies over the floats (power {:.2f}) and let go",
                    TheAngler()->assignSlingshot->slingshotPanel->shotPower));
  });
  steps_.back().timeout = 10;
  Then("the groundbait on the water", [] { return !engine::FindObjectsOfType<FishZoneGroundbait>().empty(); },
             [this] {
               FishZoneGroundbait* zone = engine::FindObjectsOfType<FishZoneGroundbait>().front();
               engine::Vector3 at = zone->transform()->position();
               std::string species;
               for (auto& entry : zone->fishOnZone) species += (species.empty() ? "" : ", ") + entry.fishName;
               Say(fmt::format("the ball flies and splashes down at ({:.1f}, {:.1f}) by the floats: a groundbait zone "
                               "draws {} for 600 s",
                               at.x, at.z, species));
             });
  steps_.back().timeout = 20;
  Snap("slingshot-shot");
  Click("GamePanel/AccessoryItemSelect/Close");
  Then("the window closed again", [] { return TheAccessoryWindow() == nullptr; }, {});

  // A bite on a rod of the pod: its alarm blinks and sounds.
  Then("an alarm", [this] {
    // The alarm must be lit and also sounding. The place and the set of its rod are noted for the
    // steps that follow: the arrow to tap, the rod to expect in the hands and the button that puts
    // it away.
    RodPod* pod = Placed<RodPod>();
    if (!pod) return false;
    for (int place = 0; place < 2; ++place)
      if (Signalizer* alarm = pod->GetSignalizersList()[static_cast<size_t>(place)].get();
          alarm && alarm->IsLit() && alarm->audioSource.get() && alarm->audioSource->isPlaying()) {
        bitePlace_ = place;
        Rod* rod = pod->GetRodsList()[static_cast<size_t>(place)].get();
        biteSet_ = rod ? rod->indexOfSet : -1;
        return true;
      }
    return false;
  }, [this] {
    Rod* rod = Placed<RodPod>()->GetRodsList()[static_cast<size_t>(bitePlace_)].get();
    Say(fmt::format("a bite on the rod of place {}: its bite alarm lights up and sounds, a {} takes the bait; the other "
                    "alarm stays dark",
                    bitePlace_, SpeciesOf(rod)));
  });
  steps_.back().timeout = 1200;
  Snap("support-alarm");
  TapRodPlaceArrow(-1, false);
  Then("the rod taken up", [this] {
    // Checks the set, so that a neighbour's rod taken up by mistake wouldn't pass.
    return HeldRod() && HeldRod()->indexOfSet == biteSet_ && !TheAngler()->CheckIsDropGetAnimationPlay();
  }, [this] {
    Say(fmt::format("the take-up arrow puts the rod of place {} back into the hands (set {} chosen again)", bitePlace_,
                    static_cast<int>(TheAngler()->currentSelectedSet)));
  });
  // The fish may have let go while the rod was taken up; this then waits for its next bite with
  // the rod in the hands, the line still being out.
  StrikeAndLand(std::nullopt);
  Then("the keep net's fish", [] { return true; }, [this] {
    // Taken just before the button is pressed. The next check wants exactly one fish more than
    // this, so a reading from any later moment would already include the new one.
    keptBefore_ = Placed<FishNet>()->GetPlayerItem()->CatchFishList.size();
    netConditionBefore_ = Placed<FishNet>()->GetPlayerItem()->condition;
  });
  // Named, because the check that follows needs the fish in the net; any other choice would leave
  // the net's count unchanged.
  ActOnTheCatch("Keep");
  Then("the fish in the keep net", [this] {
    FishNet* net = Placed<FishNet>();
    return net && net->GetPlayerItem()->CatchFishList.size() == keptBefore_ + 1;
  }, [this] {
    auto item = Placed<FishNet>()->GetPlayerItem();
    GameManager* hub = GameManager::Instance();
    Say(fmt::format("the fish swims into the placed keep net: it holds {} fish, {} of its {}; its condition goes from "
                    "{:.3f} % to {:.3f} %",
                    item->CatchFishList.size(), hub->ConvertWeight(item->GetAllFishWeight(), "F2"),
                    hub->ConvertWeight(item->GetGameItem()->fishNetItemDetail.weight, "F2"), netConditionBefore_ * 100,
                    item->condition * 100));
  });
  Snap("keep-net");

  // The fish finder into the hand, its probe dropped on the water with a touch, and its screen read. The
  // finder is held only with no rod in the hands: the set's button again puts the rod away first.
  Then("the button of the rod's set", [this] { return ButtonOnScreen(fmt::format("{}{}", kSetButton, biteSet_ + 1)); },
       [this] { ClickButton(*input_, fmt::format("{}{}", kSetButton, biteSet_ + 1)); });
  Then("the rod put away", [] { return !HeldRod(); }, [this] { Say("the set's button again: the rod is put away"); });
  Click("GamePanel/Content/AccessoryButton");
  Then("the accessory window for the finder", [] { return TheAccessoryWindow() != nullptr; }, {});
  Pause(0.4);
  ShowAccessoryTab(static_cast<int>(Kind::FishFinder));
  DragTile("fishfinder_pro", [] { return ScreenOf(GroundAhead(6, 0) + engine::Vector3{0, 0.5f, 0}); }, "the world");
  Then("the fish finder in the hand", [] { return TheAngler()->assignFishFinder.get() != nullptr; },
       [this] { Say("the fish finder is dragged out of the window into the angler's left hand"); });
  Click("GamePanel/AccessoryItemSelect/Close");
  Then("the window closed for the finder", [] { return TheAccessoryWindow() == nullptr; }, {});
  Then("a point on the water for the probe", [this] {
    // The same search as in CastOnTheWater with its own distances, the middle one first. The touch
    // here drops the probe and no cast follows.
    for (float metres : {9.0f, 10.0f, 8.0f, 12.0f, 7.0f})
      if (WaterOnScreen(metres, castScreen_, 0, &castTarget_)) return true;
    return false;
  }, [this] {
    input_->MoveMouse(castScreen_);
    input_->PressMouse();
  });
  Pause(0.2);
  Then("the probe on the water", [] {
    FishFinder* finder = TheAngler()->assignFishFinder.get();
    // The depth is above 0 only with water measured under the probe. The finger stays down until
    // then and is lifted in the act.
    return finder && finder->sondaTransform.get() && finder->sondaDeep > 0;
  }, [this] {
    input_->ReleaseMouse();
    FishFinder* finder = TheAngler()->assignFishFinder.get();
    engine::Vector3 at = finder->sondaTransform->position();
    Say(fmt::format("a touch on the water drops the probe at ({:.1f}, {:.1f}): {:.1f} m of water under it", at.x, at.z,
                    finder->sondaDeep));
  });
  Then("fish on the finder's screen", [] {
    FishFinder* finder = TheAngler()->assignFishFinder.get();
    if (!finder) return false;
    // Counts only the entries whose icon still exists, as the list can hold references to icons
    // that are gone.
    int shown = 0;
    for (auto& ref : finder->currentFishList) shown += ref.get() != nullptr;
    return shown >= 2;
  }, [this] {
    FishFinder* finder = TheAngler()->assignFishFinder.get();
    std::string icons;
    for (auto& ref : finder->currentFishList)
      if (FishFinderFish* icon = ref.get()) {
        std::string label = icon->weightText.get() ? icon->weightText->text() : "";
        if (icon->speciesText.get() && !icon->speciesText->text().empty()) label += " " + icon->speciesText->text();
        icons += (icons.empty() ? "" : "; ") + label;
      }
    Say(fmt::format("the finder's screen shows {} fish that would take the baits in play: {}",
                    finder->currentFishList.size(), icons));
  });
  steps_.back().timeout = 60;
  // The icons cross the screen from its left edge: the picture waits for one to be well inside.
  Then("a fish icon inside the finder's screen", [] {
    FishFinder* finder = TheAngler()->assignFishFinder.get();
    engine::ui::RectTransform* screen = finder ? finder->screenContainer.get() : nullptr;
    if (!screen) return false;
    // One fifth of the width in from the left edge. For a screen from -100 to 100 that is -60, and
    // an icon has to be to the right of it.
    const float left = screen->rect().xMin() + screen->rect().width * 0.2f;
    for (auto& ref : finder->currentFishList)
      if (FishFinderFish* icon = ref.get(); icon && icon->transform()->localPosition().x > left) return true;
    return false;
  }, {});
  steps_.back().timeout = 90;
  Snap("fish-finder");

  // The bank left as the next fishing wants it: the other rod taken up from the pod (the finder goes back)
  // and put away with its set's button, so that every set can be taken up again.
  TapRodPlaceArrow(-2, false);
  // There are two rods in play, so any set other than the bitten one is the other rod.
  Then("the other rod taken up", [this] {
    Rod* rod = HeldRod();
    return rod && rod->indexOfSet != biteSet_ && !TheAngler()->CheckIsDropGetAnimationPlay();
  }, {});
  // Its line is out: the reel button brings the float in before the set's button can put the rod away.
  Then("the reel button for the other rod", [] { return GraphicOnScreen(kReelButton); },
       [this] { reeling_ = PressAndHold(*input_, kReelButton); });
  // The mode falls back to Idle once the line is in. The finger is lifted only then, as letting go
  // earlier would leave the float out.
  Then("the other rod's line in", [] { return TheFishingMode() == FishingMode::Idle; }, [this] {
    if (reeling_) input_->ReleaseMouse();
    reeling_ = false;
  });
  steps_.back().timeout = 120;
  // The button's name depends on which rod is in the hands, so it is put together during the run.
  // The index counts from 0 and the buttons from 1.
  Then("the other rod's set button", [] { return HeldRod() && ButtonOnScreen(fmt::format("{}{}", kSetButton, HeldRod()->indexOfSet + 1)); },
       [this] { ClickButton(*input_, fmt::format("{}{}", kSetButton, HeldRod()->indexOfSet + 1)); });
  Then("the other rod put away", [] { return !HeldRod(); },
       [this] { Say("the other rod is taken up from the pod, reeled in and put away with its set's button; the pod stays with "
             "its alarms"); });
}

// Like DragTile, but for the equipment window: the tile is pulled in a straight line and its
// target is the place the rod offers for this kind. The matching slot must be open, or neither the
// tile nor the place appears.
void Autoplay::DragOntoTheRod(StoreManager::ItemType kind, std::string catalogId) {
  const std::string name(StoreManager::ItemTypeName(kind));
  Then("the " + name + " tile and its place on the rod", [kind, catalogId] {
    engine::Vector2 at;
    return OwnedTile(catalogId) && GhostOnScreen(kind, at);
  }, [this, catalogId] {
    dragFrom_ = Flat(OwnedTile(catalogId)->transform()->position());
    dragFrame_ = 0;
    input_->MoveMouse(dragFrom_);
    input_->PressMouse();
  });
  // Up out of the list and over to the place on the rod in 24 frames of pulling, then resting on it while the
  // tackle held in the hand swings to a stop.
  // Frame by frame toward the place, reached at the 24th; done at frame `until`.
  auto pullUntil = [this, kind](int until) {
    // Makes a wait that ends at the given frame. The count lives in a member and isn't reset
    // between the two waits made with it, so the second goes on where the first stopped.
    return [this, kind, until] {
      engine::Vector2 to;
      // A frame without a visible place doesn't count, so the pull stops and resumes with the
      // place.
      if (!GhostOnScreen(kind, to)) return false;
      ++dragFrame_;
      // The share of the way covered. At frame 16 it is 0.67, where the picture is taken; at 24 it
      // is 1, and the frames up to 40 rest on the place. The way is measured from the start each
      // time, so the finger still arrives if the place moves.
      float share = std::min(1.0f, dragFrame_ / 24.0f);
      input_->MoveMouse(dragFrom_ + (to - dragFrom_) * share);
      return dragFrame_ >= until;
    };
  };
  Then("the " + name + " tile pulled out of the list", pullUntil(16));
  // The picture: the tile on its way, the place on the rod lit up.
  Snap("drag-" + name);
  Then("the " + name + " tile over its place on the rod", pullUntil(40), [this, name] {
    Say("the " + name + " tile is held over its place on the rod");
  });
  Then("the " + name + " dropped", [] { return true; }, [this] { input_->ReleaseMouse(); });
  // The catalog id shows that this very piece went into the slot, not just that the slot is
  // filled.
  Then("the " + name + " in the set", [kind, catalogId] {
    auto slot = SelectedSlot(kind);
    return slot && slot->gameItemUniqueId == catalogId;
  }, [this, name, kind] {
    Say(fmt::format("the {} is dropped on the rod and goes into the set: {}", name, SelectedSlot(kind)->name));
  });
}

// Expects empty hands on the bank. It ends with the spinning set rigged, cast once, one of its
// pieces repaired and the clock running, which is what the following parts build on.
void Autoplay::BuildEquipment() {
  using ItemType = StoreManager::ItemType;
  // The second set, the spinning one, is taken apart: the reel's slot opens its window and the reel's
  // unequip button gives reel, line and lure back to the inventory, leaving the rod alone in the set.
  Click(std::string(kSetButton) + "2");
  // The filled lure slot is what tells the spinning set from the one chosen before it.
  Then("the spinning set chosen", [] { return SelectedSlot(ItemType::Rod) && !SelectedSlot(ItemType::Lure)->IsNull(); },
       [this] { Say("set 2 pressed: the spinning set with its reel, line and lure"); });
  // The panel shows the new set's slots with a short slide: the slot is pressed once it rests.
  Pause(1.0);
  Click(std::string(kSlots) + "Reel");
  Then("the reel's equipment window", [] { return TheEquipmentWindow() != nullptr; }, {});
  Click(std::string(kSlots) + "Reel/UnEquip");
  Then("the set down to its rod", [] { return SelectedSlot(ItemType::Reel)->IsNull(); }, [this] {
    Say("the reel's unequip button pressed: reel, line and lure go back to the inventory; the rod is held for "
        "rigging while the window is open");
  });
  // Taking off the reel took line and lure with it, so they go back from the reel outwards. Each
  // press on a slot turns the window to that kind before its tile is looked for.
  DragOntoTheRod(ItemType::Reel, "reel_std_1000");
  Click(std::string(kSlots) + "Line");
  DragOntoTheRod(ItemType::Line, "line_mono_012");
  Click(std::string(kSlots) + "Lure");
  DragOntoTheRod(ItemType::Lure, "lure_spinner_small");
  Click(std::string(kEquipmentWindow) + "/Close");
  Then("the spinning rod rigged", [] { return RodRigged(TheAngler()) && HeldRod()->assignLure.get(); }, [this] {
    Say("the window closes: the spinning set is rigged again from the inventory: " + ShownSlots());
  });
  Pause(1.0);
  // The cast, as the float's: a finger on the water, the cast cursor.
  Then("a point on the water for the lure", [this] {
    engine::Vector2 screen;
    for (float metres : {14.0f, 12.0f, 16.0f, 10.0f, 18.0f, 8.0f})
      if (WaterOnScreen(metres, screen)) {
        castScreen_ = screen;
        return true;
      }
    return false;
  }, [this] {
    input_->MoveMouse(castScreen_);
    input_->PressMouse();
  });
  Then("the cast cursor for the lure", [] {
    auto* cast = TheAngler()->GetPlayerCastManager();
    return cast && cast->currentCastCursor.get();
  }, {});
  Pause(2.0);
  Then("the finger off the water again", [] { return true; }, [this] { input_->ReleaseMouse(); });
  Click("CastCursor");
  Then("the lure on the water", [] { return TheFishingMode() == FishingMode::Fishing; },
       [this] { Say("the spinning set is cast: the lure is out on the water"); });
  // The lure is worked back with the reel button; a fish that takes it on the way is struck and fought.
  Then("the reel button for the lure", [] { return GraphicOnScreen(kReelButton); }, [this] {
    reeling_ = PressAndHold(*input_, kReelButton);
    reelingSince_ = engine::Time::time();
  });
  Then("the lure back or a fish on it", [this] {
    FishController* fish = RodFish();
    // One finger serves both the reel button and the rod stick, so the button is let go before the
    // stick is pushed. Both flags are kept up to date, since they alone tell what the finger is
    // doing.
    if (fish && fish->fishStage == FishStage::Bite && !stickHeld_) {
      if (reeling_) input_->ReleaseMouse();
      reeling_ = false;
      stickHeld_ = PushStickUp(*input_, kRodStick, 0.9f);
      return false;
    }
    // The bite is over, either because the fish is hooked or because it let go. The stick is
    // released in both cases and the reeling goes on below.
    if (stickHeld_ && (!fish || fish->fishStage != FishStage::Bite)) {
      input_->ReleaseMouse();
      stickHeld_ = false;
    }
    if (!reeling_ && !stickHeld_ && TheFishingMode() == FishingMode::Fishing) reeling_ = PressAndHold(*input_, kReelButton);
    FishingMode m = TheFishingMode();
    // Idle means that the lure came back with nothing on it and FishHeld that a fish was landed.
    // Both are good ends, as a fish on the first cast can't be counted on.
    return m == FishingMode::Idle || m == FishingMode::FishHeld;
  }, [this] {
    if (reeling_ || stickHeld_) input_->ReleaseMouse();
    reeling_ = stickHeld_ = false;
    auto rod = SelectedSlot(ItemType::Rod);
    Say(fmt::format("{}: the rod's condition is {:.1f} %, the lure's {:.1f} %",
                    TheFishingMode() == FishingMode::FishHeld ? "a fish took the lure and is landed"
                                                              : "the lure is reeled back in",
                    rod->condition * 100, SelectedSlot(ItemType::Lure)->condition * 100));
  });
  steps_.back().timeout = 600;
  Then("the catch dealt with", [this] {
    // When the lure came back empty the angler is already idle and nothing is pressed. Otherwise
    // the offered button is pressed and the wait lasts until the fish is out of the hand.
    if (TheFishingMode() == FishingMode::Idle) return true;
    std::string option = OfferedCatchButton();
    if (!option.empty()) ClickButton(*input_, std::string(kCatchPanel) + "/" + option);
    return false;
  }, {});
  Pause(1.0);
  // The worn piece's detail: the rod when the fight wore it, else the lure that every cast wears.
  Then("a worn piece of the set", [] {
    // A condition of 1 is a piece as new. The rod comes first if it is worn at all, and the choice
    // is stored as the slot's name because the next step builds a path from it.
    return SelectedSlot(ItemType::Rod)->condition < 1 || SelectedSlot(ItemType::Lure)->condition < 1;
  }, [this] { repairWhat_ = SelectedSlot(ItemType::Rod)->condition < 1 ? "Rod" : "Lure"; });
  // Click can't be used here: it fixes its path when queued, and which piece is worn is known only
  // now.
  Then("the worn piece's slot", [this] { return ButtonOnScreen(std::string(kSlots) + repairWhat_); },
       [this] { ClickButton(*input_, std::string(kSlots) + repairWhat_); });
  Then("the worn piece's tile", [] {
    EquipmentItemSelect* window = TheEquipmentWindow();
    engine::Transform* list = window ? window->itemsContainer.get() : nullptr;
    // The set's own piece is expected as the first tile, and isEquipedItem confirms it. OwnedTile
    // skips exactly this one.
    if (!list || list->children().empty()) return false;
    auto* tile = list->children().front()->gameObject()->GetComponent<EquipmentItem>();
    auto* face = list->children().front()->gameObject()->GetComponent<engine::ui::Graphic>();
    return tile && tile->isEquipedItem && face && face->isDrawn();
  }, [this] {
    engine::Vector2 at = Flat(TheEquipmentWindow()->itemsContainer->children().front()->position());
    input_->MoveMouse(at);
    input_->Click(at);
  });
  Then("the item detail", [] {
    EquipmentItemSelect* window = TheEquipmentWindow();
    return window && window->currentItemDetailWindow.get() && ButtonOnScreen("GamePanel/EquipmentItemDetail/Buttons/Fix");
  }, [this] {
    EquipmentItemDetail* detail = TheEquipmentWindow()->currentItemDetailWindow.get();
    Say(fmt::format("the tile's tap opens its detail: {} | {} | {} | {}", detail->itemNameText->text(),
                    detail->itemConditionText->displayedText(), detail->itemTypeText->displayedText(),
                    detail->itemStrenghtText->gameObject()->activeSelf() ? detail->itemStrenghtText->displayedText()
                                                                          : detail->itemAmountText->displayedText()));
  });
  Pause(0.6);
  Snap("item-detail");
  Click("GamePanel/EquipmentItemDetail/Buttons/Fix");
  Then("the repair screen", [] {
    GameManager* hub = GameManager::Instance();
    // The scene's name, the dialog and its silver button are all asked for, because the report and
    // the press that follow use the dialog at once.
    return hub && hub->addectiveScene.name() == "Fix" && engine::FindObjectOfType<ItemDamageMessage>() &&
           ButtonOnScreen("FixCanvas/Items/ItemDamageMessage/Buttons/Silver");
  }, [this] {
    ItemDamageMessage* dialog = engine::FindObjectOfType<ItemDamageMessage>();
    Say(fmt::format("the repair screen opens on top with the clock stopped: \"{}\" {} for {} silver or {} gold",
                    dialog->labelText->text(), dialog->itemNameText->text(), dialog->silverCoinsCostText->text(),
                    dialog->goldCoinsCostText->text()));
  });
  Pause(0.5);
  Snap("repair");
  // A new player's purse is empty and neither the market nor the adverts are there yet to fill it: the press
  // shows the offer of coins, which is closed; then the purse is given what the repair costs and paid from.
  Click("FixCanvas/Items/ItemDamageMessage/Buttons/Silver");
  Then("the answer to the press", [this] {
    return engine::FindObjectOfType<MessageBox>() || SelectedSlot(RepairKind())->condition == 1;
  }, [this] {
    if (MessageBox* box = engine::FindObjectOfType<MessageBox>()) {
      Say("with no silver in the purse the press offers gold coins: " + box->messageText->text());
      engine::Destroy(box->gameObject());
      auto profile = PlayerDataManager::instance()->GetPlayerData();
      ItemDamageMessage* dialog = engine::FindObjectOfType<ItemDamageMessage>();
      // The amount is taken from the open dialog, so the purse covers the repair whatever the
      // piece and its wear cost.
      profile->AddSubPlayerCoins(GameManager::CoinsType::Silver, dialog->silverCost);
      Say(fmt::format("the purse is given {:.2f} silver, the repair's cost", dialog->silverCost));
    }
  });
  Pause(0.5);
  Click("FixCanvas/Items/ItemDamageMessage/Buttons/Silver");
  // Only a full repair brings the condition back to exactly 1, so this also shows that the payment
  // went through.
  Then("the repaired piece", [this] { return SelectedSlot(RepairKind())->condition == 1; }, [this] {
    auto profile = PlayerDataManager::instance()->GetPlayerData();
    Say(fmt::format("paid: the {} is repaired to 100 %; {:.2f} silver left", repairWhat_ == "Rod" ? "rod" : "lure",
                    profile->playerSilverCoins));
  });
  // LocationRunning asks for no open screen and a clock at full speed, so later steps can use the
  // location's own buttons again.
  Then("the repair screen closed", LocationRunning, [this] {
    Say("the last dialog gone, the repair screen closes itself and the clock runs again");
  });
}

}  // namespace app
