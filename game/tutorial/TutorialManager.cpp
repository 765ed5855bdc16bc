/*
 * Carries the tutorial from the start question to its close and keeps the player's real records
 * apart from the practice ones. Start reads the stored state, resolves the lesson set-up and asks
 * the question; StartTutorial saves the records, empties inventory and sets, and enters lesson 0.
 * Update then runs the lesson controller, which moves on through SetLesson and SetSubLesson. A
 * filled sandbox_ means practice records are in place, and both the close and an early exit go
 * through RestoreRealRecords. registered_ is checked before the tutorial is started, closed or
 * asked about.
 */
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/fishing/FishFinder.h"
#include "game/fishing/Groundbait.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Slingshot.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/GamePanel.h"
#include "game/tutorial/TutorialGates.h"
#include "game/tutorial/TutorialPanel.h"

namespace Ostrel::tutorial {

using engine::Field;

namespace {

// Can be null; the start and the restoring of the records check for that before they use it.
engine::SettingsStore* Store() { return engine::Service<engine::SettingsStore>(); }

// The object at `path` among the roots of `scene`, shown or hidden.
engine::GameObject* FindInScene(engine::Scene* scene, std::string_view path) {
  // The path is split at its first slash: "Dock/Spots/Left" looks for a root named "Dock" and then
  // for "Spots/Left" below it. If that is not found, the search goes on, so several roots may
  // share a name. Null when nothing matches or there is no scene.
  if (!scene || path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    if (!root || root->name() != first) continue;
    if (engine::Transform* t = root->transform()->Find(rest)) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Lesson data

void TutorialManager::LessonData::SetItems() const {
  // SetLesson calls this on every entry, so a lesson reached again through a fall-back hands its
  // items out once more. The items are added to what the inventory already holds.
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return;
  for (const ItemPtr& item : playerItems)
    if (item) records->AddPlayerItemToInventory(*item);
}

// An index the set-up does not list gives null, the same as an object that was not found, and the
// pointer helpers then show nothing.
engine::GameObject* TutorialManager::LessonData::Target(size_t index) const {
  return index < objectForPointer.size() ? objectForPointer[index].get() : nullptr;
}

// These names are the keys of the authored set-up, so renaming one means changing the lesson files
// too. The objects are still plain paths here; ResolveLessonSetup turns them into objects.
void TutorialManager::LessonSetup::Visit(engine::FieldVisitor& v) {
  Field(v, "scenePointer", scenePointer);
  Field(v, "objectForPointer", objectForPointer);
  Field(v, "playerItems", playerItems);
}

void TutorialManager::LessonSetupFile::Visit(engine::FieldVisitor& v) { Field(v, "lessons", lessons); }

std::optional<TutorialManager::LessonSetupFile> TutorialManager::LoadLessonSetup(const std::string& dataDir,
                                                                                  const std::string& name,
                                                                                  std::vector<std::string>& errors) {
  // The name is looked up among the folder's files, never made into a path of its own.
  namespace fs = std::filesystem;
  fs::path folder = fs::path(dataDir) / "tutorial";
  std::error_code ec;
  std::string file;
  // The error code keeps a missing folder from throwing: the loop ends, the file name stays empty
  // and the message below reports it. Only a regular .json file whose name without the extension
  // equals the given one is taken.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json" && it->path().stem().string() == name)
      file = it->path().string();
  if (file.empty()) {
    errors.push_back(fmt::format("no lesson set-up \"{}\" in {}", name, folder.string()));
    return std::nullopt;
  }
  engine::FileRead read = engine::ReadWholeFile(file);
  // Failures are added to errors and not logged here; the caller does that and goes on without
  // lessons.
  if (!read.ok()) {
    errors.push_back(read.error);
    return std::nullopt;
  }
  LessonSetupFile setup;
  if (!engine::ReadAuthoredJson(read.bytes, file, setup, errors)) return std::nullopt;
  return setup;
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void TutorialManager::Visit(engine::FieldVisitor& v) {
  // Only what the scene provides is listed. The running state, such as the current lesson and the
  // sandbox, is left out.
  Field(v, "canvas", canvas);
  Field(v, "gamePanel", gamePanel);
  Field(v, "characterPlayer", characterPlayer);
  Field(v, "tutorialPanelTemplate", tutorialPanelTemplate);
  Field(v, "tutorialPointerTemplate", tutorialPointerTemplate);
  Field(v, "lessonSetup", lessonSetup);
}

void TutorialManager::Awake() {
  // The hub's quitting call runs the records' own quitting save first, which holds back over the sandbox;
  // this one then puts the real records back.
  engine::OnQuit([self = engine::Ref<TutorialManager>(this)] {
    if (TutorialManager* tutorial = self.get()) tutorial->EndSandboxOnExit(true);
  });
}

// The manager makes itself known to the hub only after the stored state allows the tutorial and
// the lessons are resolved. On the earlier returns registered_ is not set here, so StartTutorial
// and CloseTutorial have no effect.
void TutorialManager::Start() {
  GameManager* hub = GameManager::Instance();
  if (!hub) {
    engine::Log::Error("the tutorial needs the hub; it is not offered");
    return;
  }
  state_ = TutorialStateStore::Read(Store());
  if (!TutorialStateStore::IsOffered(state_)) {
    engine::Log::Info("the tutorial is not offered: the player {} it before",
                      state_ == TutorialState::Finished ? "finished" : "declined");
    engine::Destroy(gameObject());
    return;
  }
  // References set in the scene are kept; the search only fills the ones left empty.
  if (!gamePanel.get()) gamePanel = engine::FindObjectOfType<GamePanel>();
  if (!characterPlayer.get())
    if (auto* angler = engine::FindObjectOfType<Ostrel::player::PlayerManager>()) characterPlayer = angler->transform();
  ResolveLessonSetup();
  // The markers may be visible in the scene as authored, so they are hidden until their lesson
  // comes.
  ClearLessons();
  hub->SetTutorialManager(this);
  registered_ = true;
  StartCoroutine(StartQuestion());
}

// Loads the authored set-up and replaces its paths with objects of this scene. Without a readable
// set-up lessonDatas stays empty, and LessonController then has nothing to run.
void TutorialManager::ResolveLessonSetup() {
  std::vector<std::string> errors;
  auto setup = LoadLessonSetup(engine::Engine::Get().dataDir(), lessonSetup, errors);
  for (auto& e : errors) engine::Log::Error("{}", e);
  lessonDatas.clear();
  if (!setup) return;
  engine::Scene* scene = gameObject()->scene();
  auto resolve = [&](const std::string& path, size_t lesson) -> engine::GameObject* {
    if (path.empty()) return nullptr;
    engine::GameObject* g = FindInScene(scene, path);
    if (!g) engine::Log::Error("tutorial lesson {}: no object \"{}\" in the location", lesson, path);
    return g;
  };
  for (size_t i = 0; i < setup->lessons.size(); ++i) {
    const LessonSetup& s = setup->lessons[i];
    LessonData data;
    data.scenePointer = resolve(s.scenePointer, i);
    // An object that was not found is kept as null instead of being left out, so the numbers stay
    // right: Target(2) is still the third entry when the second is missing.
    for (const std::string& path : s.objectForPointer) data.objectForPointer.emplace_back(resolve(path, i));
    data.playerItems = s.playerItems;
    lessonDatas.push_back(std::move(data));
  }
  // A wrong count is only reported; the lessons that were read are used all the same.
  if (lessonDatas.size() != kLessonCount)
    engine::Log::Error("the tutorial's set-up \"{}\" holds {} lessons, not {}", lessonSetup, lessonDatas.size(),
                       kLessonCount);
}

engine::Coroutine TutorialManager::StartQuestion() {
  // Both delays use real time, so a changed time scale does not hold the question back. The second
  // one starts after the additive scene is gone, which leaves a pause before the box. The wait
  // also ends when the hub disappears, and the check below handles that.
  co_await engine::WaitForSecondsRealtime{kQuestionDelay};
  co_await engine::WaitUntil{[] {
    GameManager* hub = GameManager::Instance();
    return !hub || !hub->addectiveScene.IsValid();
  }};
  co_await engine::WaitForSecondsRealtime{kQuestionDelay};
  GameManager* hub = GameManager::Instance();
  // Things may have changed during the waits, so everything is checked again: no question once the
  // tutorial is closed or its sandbox is in place.
  if (!hub || !registered_ || IsSandboxInPlace()) co_return;
  // A state such as Running, left by a tutorial cut short, becomes Offered here; a state that is
  // already Offered is not written again.
  if (state_ != TutorialState::Offered) StoreState(TutorialState::Offered);
  hub->ShowMessageBoxWithOptions(GameManager::GetTranslateText("Tutorial/START_TUTORIAL"), "START_TUTORIAL",
                                 "CLOSE_TUTORIAL", CanvasRect());
}

void TutorialManager::Update() { LessonController(); }

void TutorialManager::OnDestroy() { EndSandboxOnExit(false); }

// Reached from the quitting call and from OnDestroy. RestoreRealRecords empties sandbox_, so
// whichever comes second returns at once, as does an exit before the start or after a close.
void TutorialManager::EndSandboxOnExit(bool quitting) {
  if (!sandbox_) return;
  engine::Log::Info("{} during the tutorial: the real records are put back", quitting ? "quitting" : "leaving the location");
  // The hub is changed only if it still points at this manager, so another one registered since
  // then stays.
  if (GameManager* hub = GameManager::Instance(); hub && hub->tutorialManager.get() == this)
    hub->SetTutorialManager(nullptr);
  registered_ = false;
  currentLessonIndex = -1;
  RestoreRealRecords();
  // A tutorial cut short stays "Running" in the store: it is offered again, over the records saved at its
  // start.
  if (finishedHere_) StoreState(TutorialState::Finished);
}

void TutorialManager::StoreState(TutorialState state) {
  // Keeps the value in memory and the stored one the same; the start question relies on state_ to
  // know whether it has to write.
  state_ = state;
  TutorialStateStore::Write(Store(), state);
}

// ---------------------------------------------------------------------------------------------------------
// Start and close

void TutorialManager::StartTutorial() {
  if (!registered_) return;
  PlayerDataManager* records = PlayerDataManager::instance();
  std::shared_ptr<PlayerData> profile = records ? records->GetPlayerData() : nullptr;
  if (!records || !profile) {
    engine::Log::Error("the tutorial cannot start without the player's records");
    return;
  }
  if (!sandbox_) {
    // The real records go to the store (with the cloud copy) and are kept aside as the texts stored, so the
    // close puts back exactly what was saved. Taking the tutorial again from the finished box keeps this.
    if (engine::SettingsStore* store = Store()) store->SetString(TutorialStateStore::kKey, TutorialStateStore::Name(TutorialState::Running));
    state_ = TutorialState::Running;
    // The order matters: the save brings the store up to date, and only then are the texts read
    // back as the copy to restore. Both come before the inventory and the sets are emptied.
    records->SaveDataToPrefs();
    auto real = std::make_unique<RealRecords>();
    real->texts = PlayerDataManager::GooglePlayGamesGameDataStorage::FromPrefs();
    // Kept apart from the texts because ApplyReelControl changes this setting from lesson to
    // lesson and needs the player's own choice.
    real->reelingControllType = profile->reelingControllType;
    sandbox_ = std::move(real);
  }
  // A panel still on screen is used again. Without one the lessons run all the same, just with no
  // text shown.
  if (!tutorialPanel.get()) {
    const engine::Template* t = tutorialPanelTemplate.Get();
    engine::GameObject* g = t ? engine::Instantiate(*t, CanvasRect()) : nullptr;
    tutorialPanel = g ? g->GetComponent<TutorialPanel>() : nullptr;
    if (!tutorialPanel.get()) engine::Log::Error("the tutorial has no lesson panel (template \"{}\")", tutorialPanelTemplate.name);
  }
  // Emptying comes before SetLesson(0), which adds the first lesson's items; the other way round
  // they would be lost.
  ClearInventoryAndSets();
  SetLesson(0);
  // Lessons 18 and 33 teach lowering them.
  profile->reelingMaxSpeed = 1;
  // At 1 both values lie above their goals of 0.2 and 0.5. A value already at its goal would end
  // its lesson on the first frame.
  profile->dragReelMax = 1;
}

void TutorialManager::RestoreRealRecords() {
  // Moving the copy out first empties sandbox_, so a second call finds nothing and returns.
  std::unique_ptr<RealRecords> real = std::move(sandbox_);
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!real || !records) return;
  engine::SettingsStore* store = Store();
  if (!store) {
    engine::Log::Error("no stored settings: the tutorial's records stay in memory");
    return;
  }
  // Nothing stores the profile over the sandbox; should a key still differ from what the start saved, the
  // saved text goes back before the load.
  const auto stored = PlayerDataManager::GooglePlayGamesGameDataStorage::FromPrefs();
  const auto& saved = real->texts;
  if (stored.playerDataJsonString != saved.playerDataJsonString ||
      stored.playerItemsJsonString != saved.playerItemsJsonString ||
      stored.playerSetsJsonString != saved.playerSetsJsonString ||
      stored.playerLicencesJsonString != saved.playerLicencesJsonString ||
      stored.playerPersonalRecordsJsonString != saved.playerPersonalRecordsJsonString) {
    engine::Log::Warn("the stored records changed during the tutorial; the records saved at its start are put back");
    real->texts.SetPrefsFromData();
  }
  // Needed even when the stored texts have not changed, since the records in memory are still the
  // practice ones.
  records->LoadDataFromPrefs();
}

// Ends the tutorial for good, either after it ran or from the start question. With a sandbox, the
// practice objects and items go first and the real records are loaded last, so the clearing cannot
// touch them.
void TutorialManager::CloseTutorial() {
  if (!registered_) return;
  GameManager* hub = GameManager::Instance();
  if (sandbox_) {
    ClearTutorial();
    ClearInventoryAndSets();
    if (hub && hub->tutorialManager.get() == this) hub->SetTutorialManager(nullptr);
    registered_ = false;
    RestoreRealRecords();
    // Finished is stored only when the last lesson was reached. Leaving early by choice counts as
    // Declined, and Start does not offer the tutorial again after either.
    StoreState(finishedHere_ ? TutorialState::Finished : TutorialState::Declined);
  } else {
    // Declined at the start question: the sandbox never came, the records are left exactly as they are.
    ClearLessons();
    if (hub && hub->tutorialManager.get() == this) hub->SetTutorialManager(nullptr);
    registered_ = false;
    StoreState(TutorialState::Declined);
  }
  // OnDestroy follows from this, but sandbox_ is empty by now, so the records are not restored
  // twice.
  engine::Destroy(gameObject());
}

void TutorialManager::CloseTutorialQuestion() {
  GameManager* hub = GameManager::Instance();
  if (!hub || !registered_) return;
  hub->ShowMessageBoxWithOptions(GameManager::GetTranslateText("Tutorial/CLOSE_TUTORIAL"), "CLOSE_TUTORIAL", "",
                                 CanvasRect());
}

// The sandbox stays in place while the box is open: taking the tutorial again goes on with it, and
// closing puts the records back. StartTutorial does not reset finishedHere_, so a repeat that is
// broken off is still stored as Finished.
void TutorialManager::TutorialDone() {
  ClearTutorial();
  finishedHere_ = true;
  if (GameManager* hub = GameManager::Instance())
    hub->ShowMessageBoxWithOptions(GameManager::GetTranslateText("Tutorial/TUTORIAL_DONE"), "START_TUTORIAL",
                                   "CLOSE_TUTORIAL", CanvasRect());
}

// ---------------------------------------------------------------------------------------------------------
// Lessons

void TutorialManager::ClearLessons() {
  // Hides the markers of all lessons and not just the current one, so it does not matter which
  // lesson was left or whether one was running.
  for (const LessonData& data : lessonDatas)
    if (engine::GameObject* marker = data.scenePointer.get()) marker->SetActive(false);
  RemovePointer();
}

void TutorialManager::ClearInventoryAndSets() {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return;
  for (int i = 0; i < PlayerDataManager::kSetCount; ++i)
    if (auto set = records->GetPlayerSetByIndex(i)) set->ResetSetItems();
  records->ClearPlayerItems();
}

// Enters a lesson from its first step. Old markers and the hand go before the new marker is shown,
// and step and timer start at 0, so the same call also restarts the current lesson.
void TutorialManager::SetLesson(int lessonIndex) {
  ClearLessons();
  currentLessonIndex = lessonIndex;
  timerDelay = 0;
  currentSublesson = 0;
  ApplyReelControl(lessonIndex);
  // An unknown number is only logged. The index is set all the same, and LessonController ignores
  // it.
  if (lessonIndex < 0 || static_cast<size_t>(lessonIndex) >= lessonDatas.size()) {
    engine::Log::Error("tutorial lesson {} has no set-up", lessonIndex);
  } else {
    const LessonData& data = lessonDatas[static_cast<size_t>(lessonIndex)];
    data.SetItems();
    if (engine::GameObject* marker = data.scenePointer.get()) marker->SetActive(true);
  }
  engine::Log::Info("tutorial lesson {}", lessonIndex);
  if (TutorialPanel* panel = tutorialPanel.get()) {
    // The label counts from 1 and the text key from 0: lesson 4 is shown as 5 but reads
    // TUTORIAL_LESSON_4.
    panel->SetLabelText(fmt::format("{} {} / {}", GameManager::GetTranslateText("Tutorial/TUTORIAL_LESSON_LABEL"),
                                    lessonIndex + 1, lessonDatas.size()));
    panel->SetLessonText(GameManager::GetTranslateText(fmt::format("Tutorial/TUTORIAL_LESSON_{}", lessonIndex)));
  }
}

// The hand has to go because Tap, Swipe and Drag do not replace one that is shown; it would stay
// on the last step's target. The cleared timer makes LessonWait count a full second again.
void TutorialManager::SetSubLesson(int subLessonValue) {
  currentSublesson = subLessonValue;
  RemovePointer();
  timerDelay = 0;
}

// Removes what the lessons left in the world: the support, the net, the things in the angler's
// hands, the rod with its fish, and the panel. The records are not touched; that is left to the
// caller.
void TutorialManager::ClearTutorial() {
  currentLessonIndex = -1;
  currentSublesson = 0;
  if (engine::Component* support = rodPod.get()) engine::Destroy(support->gameObject());
  if (engine::Component* net = fishNet.get()) engine::Destroy(net->gameObject());
  Ostrel::player::PlayerManager* angler = Angler();
  if (angler) {
    if (angler->assignFishFinder.get()) angler->DestroyFishFinder();
    if (angler->assignGroundbait.get()) angler->DestroyGroundbait();
    if (angler->assignSlingshot.get()) angler->DestroySlingshot();
  }
  if (TutorialPanel* panel = tutorialPanel.get()) engine::Destroy(panel->gameObject());
  // Dropped at once, so a repeat of the tutorial builds a new panel instead of using the one being
  // destroyed.
  tutorialPanel.reset();
  RemovePointer();
  if (Rod* rod = HeldRod()) {
    if (engine::Component* fish = rod->currentFish.get()) engine::Destroy(fish->gameObject());
    engine::Destroy(rod->gameObject());
    // The set is deselected through the panel when there is one; the angler is told directly only
    // without it.
    if (GamePanel* panel = gamePanel.get()) panel->SelectPlayerSet(-1);
    else if (angler) angler->SelectSet(-1);
  }
  if (angler)
    if (engine::Component* held = angler->currentFishHeld.get()) engine::Destroy(held->gameObject());
}

void TutorialManager::SetCharacterRotation(engine::Quaternion rotation) {
  engine::Transform* body = characterPlayer.get();
  auto* controller = body ? body->gameObject()->GetComponent<engine::ThirdPersonController>() : nullptr;
  // Only the turn about the vertical axis is used; any tilt in the marker's rotation is ignored.
  // Without a controller nothing happens.
  if (controller) controller->SetCameraTargetYaw(rotation.EulerAngles().y);
}

// Each call adds one frame's time, so it should be called once a frame. With frames of 0.4 seconds
// and a value of 1, the sums are 0.4, 0.8 and 1.2, and the third call is the first to give true.
bool TutorialManager::Delay(float value) {
  timerDelay += engine::Time::deltaTime();
  return timerDelay >= value;
}

// Fixed lesson numbers: adding or moving a lesson means changing this list as well.
bool TutorialManager::IsReelButtonLesson(int lessonIndex) {
  switch (lessonIndex) {
    case 9: case 10: case 11: case 17: case 18: case 19: case 20: case 32: case 33: case 37: case 38: return true;
    default: return false;
  }
}

// The listed lessons use the reel button, and every other lesson gets the player's own choice back
// from the sandbox. Without a sandbox the profile is the real one and is left alone.
void TutorialManager::ApplyReelControl(int lessonIndex) {
  PlayerDataManager* records = PlayerDataManager::instance();
  std::shared_ptr<PlayerData> profile = records ? records->GetPlayerData() : nullptr;
  if (!profile || !sandbox_) return;
  profile->reelingControllType = IsReelButtonLesson(lessonIndex) ? PlayerData::ReelingControllType::PressButtonReel
                                                                 : sandbox_->reelingControllType;
}

// ---------------------------------------------------------------------------------------------------------
// Pointer

void TutorialManager::RemovePointer() {
  // Can be called with no hand shown. The reference is cleared together with the object, so the
  // next helper can show a new hand.
  if (TutorialPointer* pointer = currentTutorialPointer.get()) engine::Destroy(pointer->gameObject());
  currentTutorialPointer.reset();
}

// At most one hand exists at a time, as the old one is removed first. Null when the template is
// missing or has no pointer component; both callers check for that.
TutorialPointer* TutorialManager::NewPointer() {
  RemovePointer();
  const engine::Template* t = tutorialPointerTemplate.Get();
  engine::GameObject* g = t ? engine::Instantiate(*t, CanvasRect()) : nullptr;
  currentTutorialPointer = g ? g->GetComponent<TutorialPointer>() : nullptr;
  if (!currentTutorialPointer.get()) engine::Log::Error("the tutorial has no pointer (template \"{}\")", tutorialPointerTemplate.name);
  return currentTutorialPointer.get();
}

void TutorialManager::SetPointerUiToUi(PointerMode pointerMode, engine::Transform* startRectTransform,
                                       engine::Transform* endRectTransform) {
  if (TutorialPointer* pointer = NewPointer()) pointer->SetPointingUI(pointerMode, startRectTransform, endRectTransform);
}

void TutorialManager::SetPointerUiToWorld(PointerMode pointerMode, engine::Transform* startRectTransform,
                                          engine::Transform* endTransform) {
  if (TutorialPointer* pointer = NewPointer()) pointer->SetPointingUItoWorld(pointerMode, startRectTransform, endTransform);
}

// Falls back to the manager's own transform, so pointers and panels have a parent even if no
// canvas was set.
engine::Transform* TutorialManager::CanvasRect() const {
  return canvas.get() ? canvas.get() : transform();
}

// ---------------------------------------------------------------------------------------------------------
// Gates

bool TutorialManager::CheckIsBlockedWalking() const { return TutorialGateRules::Walking(currentLessonIndex); }

// The gates decide nothing themselves: they pass the current lesson, and where it matters the
// step, to TutorialGateRules. A change of lesson therefore takes effect with the next question
// asked.
bool TutorialManager::CheckIsBlockedSelectSet(int setSelect) const {
  return TutorialGateRules::SelectSet(currentLessonIndex, setSelect);
}

bool TutorialManager::CheckIsBlockedSelectCast() const { return TutorialGateRules::SelectCast(currentLessonIndex); }

bool TutorialManager::CheckIsBlockedReeling() const { return TutorialGateRules::Reeling(currentLessonIndex); }

// The step is passed too, because within one lesson the window has to be opened at one step and
// left alone at another.
bool TutorialManager::CheckIsBlockedAccessoryButton() const {
  return TutorialGateRules::AccessoryButton(currentLessonIndex, currentSublesson);
}

bool TutorialManager::CheckIsBlockedAccessoryCloseButton() const {
  return TutorialGateRules::AccessoryCloseButton(currentLessonIndex, currentSublesson);
}

bool TutorialManager::CheckIsBlockedSelectCategorySetItem(StoreManager::ItemType itemType) const {
  return TutorialGateRules::SelectCategorySetItem(currentLessonIndex, itemType);
}

}  // namespace Ostrel::tutorial
