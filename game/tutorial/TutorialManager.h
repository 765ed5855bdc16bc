#pragma once
// The tutorial: forty guided lessons inside an ordinary fishing location, with the real angler, rods,
// accessories and fish. The component sits in the location's scene; when the location starts it registers
// with the hub and asks the player whether to take the tutorial, unless the stored tutorial state says the
// player declined or finished it before.
//
// Taking it turns the records in memory into a sandbox: the real records are saved (and kept aside as
// their stored texts), the fishing sets and the inventory are emptied, and each lesson hands out what it
// needs. Nothing stores the sandbox: the saves hold back while it is in place (they ask IsSandboxInPlace),
// and closing the tutorial, leaving the location or quitting puts the real records back first. Declining
// the start question leaves the records exactly as they are.
//
// While it is registered its mere presence gates the other parts: the gates below tell the angler, the
// reel, the game panel, the accessory window and the rod supports what the current lesson allows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "game/core/HubLinks.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/FishingLinks.h"
#include "game/panel/PanelLinks.h"
#include "game/panel/equipment/AccessoryLinks.h"
#include "game/panel/overlays/OverlayLinks.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/tutorial/TutorialState.h"

class EquipmentItem;
class FishNet;
class RodPod;
class FishController;
class GamePanel;
class Rod;
namespace Ostrel::player {
class PlayerManager;
}

namespace Ostrel::tutorial {

class TutorialPanel;

class TutorialManager : public engine::Component,
                        public TutorialLink,
                        public TutorialGates,
                        public RodSupportTutorialGates,
                        public PanelTutorialGates,
                        public AccessoryWindowTutorialGates,
                        public TutorialAccessoryRecord {
 public:
  using PointerMode = TutorialPointer::PointerMode;
  using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

  // One lesson's set-up: its marker in the world, its pointer targets and the items it hands out.
  struct LessonData {
    engine::Ref<engine::GameObject> scenePointer;
    std::vector<engine::Ref<engine::GameObject>> objectForPointer;
    std::vector<ItemPtr> playerItems;
    // The lesson's items into the inventory, in list order (merged into stacks as every returned item is;
    // the inventory gets its own records, so what play does to them leaves the set-up as authored).
    void SetItems() const;
    engine::GameObject* Target(size_t index) const;
  };

  // The authored set-up of a lesson as data/tutorial/<name>.json holds it: object paths in the location's
  // scene, the items as records.
  struct LessonSetup {
    std::string scenePointer;
    std::vector<std::string> objectForPointer;
    std::vector<ItemPtr> playerItems;
    void Visit(engine::FieldVisitor& v);
  };
  struct LessonSetupFile {
    std::vector<LessonSetup> lessons;
    void Visit(engine::FieldVisitor& v);
  };
  // The set-up of that name among data/tutorial's files; nothing (with the reasons in `errors`) when there
  // is none or it does not read.
  static std::optional<LessonSetupFile> LoadLessonSetup(const std::string& dataDir, const std::string& name,
                                                        std::vector<std::string>& errors);

  static constexpr int kLessonCount = 40;
  // Seconds of real time before the start question, and again after the last screen on top has closed.
  static constexpr float kQuestionDelay = 1.0f;

  ENGINE_TYPE_NAME("TutorialManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Authored.
  engine::Ref<engine::Transform> canvas;
  engine::Ref<GamePanel> gamePanel;
  engine::Ref<engine::Transform> characterPlayer;
  engine::TemplateRef tutorialPanelTemplate;
  engine::TemplateRef tutorialPointerTemplate;
  // The lesson set-up's name among data/tutorial's files.
  std::string lessonSetup;
  // Run-time.
  engine::Ref<TutorialPanel> tutorialPanel;
  engine::Ref<TutorialPointer> currentTutorialPointer;
  int32_t currentLessonIndex = -1;
  int32_t currentSublesson = 0;
  std::vector<LessonData> lessonDatas;
  // The keep net and rod support placed during the tutorial, recorded by the accessory window's drop.
  engine::Ref<FishNet> fishNet;
  engine::Ref<RodPod> rodPod;
  float timerDelay = 0;

  TutorialState GetTutorialState() const { return state_; }
  int GetCurrentSubLesson() const override { return currentSublesson; }

  // TutorialLink.
  void StartTutorial() override;
  void CloseTutorial() override;
  bool IsSandboxInPlace() const override { return sandbox_ != nullptr; }
  int GetCurrentLessonIndex() const override { return currentLessonIndex; }
  void CloseTutorialQuestion();

  // The gates; true means blocked.
  bool CheckIsBlockedWalking() const override;
  bool CheckIsBlockedSelectSet(int setSelect) const override;
  bool CheckIsBlockedSelectCast() const;
  bool CheckIsBlockedReeling() const override;
  bool CheckIsBlockedAccessoryButton() const override;
  bool CheckIsBlockedAccessoryCloseButton() const override;
  bool CheckIsBlockedSelectCategorySetItem(StoreManager::ItemType itemType) const override;
  bool CheckIsBlockedRodSupportAction() const override;

  // TutorialAccessoryRecord.
  void RecordPlacedAccessory(StoreManager::ItemType itemType) override;

  // The lessons' machinery.
  void SetLesson(int lessonIndex);
  void SetSubLesson(int subLessonValue);
  void ClearLessons();
  void ClearInventoryAndSets();
  void ClearTutorial();
  void TutorialDone();
  void SetCharacterRotation(engine::Quaternion rotation);
  bool Delay(float value);
  void ResetDelay() { timerDelay = 0; }
  void SetPointerUiToUi(PointerMode pointerMode, engine::Transform* startRectTransform, engine::Transform* endRectTransform);
  void SetPointerUiToWorld(PointerMode pointerMode, engine::Transform* startRectTransform, engine::Transform* endTransform);
  void LessonController();

  // The lessons in which the reel control is the press-to-reel button whatever the player chose: a reel
  // wheel would hide the button they point at.
  static bool IsReelButtonLesson(int lessonIndex);

 private:
  // The records as they were when the tutorial started from its question, as their stored texts.
  struct RealRecords {
    PlayerDataManager::GooglePlayGamesGameDataStorage texts;
    PlayerData::ReelingControllType reelingControllType = PlayerData::ReelingControllType::PressButtonReel;
  };

  engine::Coroutine StartQuestion();
  void ResolveLessonSetup();
  // The real records back in memory (and in the store, should its keys differ from what was saved at the
  // start); the sandbox is gone.
  void RestoreRealRecords();
  void StoreState(TutorialState state);
  // Leaving the location or quitting with the sandbox in place.
  void EndSandboxOnExit(bool quitting);
  void ApplyReelControl(int lessonIndex);

  // Lookups the lessons use; each may find nothing.
  Ostrel::player::PlayerManager* Angler() const;
  Rod* HeldRod() const;
  FishController* RodFish() const;
  engine::Transform* CanvasRect() const;
  bool PointerShown() const { return currentTutorialPointer.get() != nullptr; }
  void RemovePointer();
  // A new pointer on the canvas in place of the one shown, or nothing without its template.
  TutorialPointer* NewPointer();
  // Steps that show one gesture: only while no pointer is on screen.
  void Tap(engine::Transform* target);
  void Swipe(engine::Transform* from, engine::Transform* to);
  void Drag(engine::Transform* tile, engine::Transform* to);
  void WorldTap(engine::Transform* target);
  // The lesson's wait: counts only while no pointer is on screen.
  bool LessonWait();
  // The first tile of that kind among the loaded objects (the equipment window's own-item tile aside).
  EquipmentItem* FindTile(StoreManager::ItemType kind) const;
  bool StandingStill() const;
  bool HoldsRodOfSet(int setIndex) const;

  // The building blocks and the lessons (TutorialLessons.cpp).
  void Walk(int lesson, int next);
  void AccessoryTab(StoreManager::ItemType kind, engine::Transform* categoryButton, engine::Transform* destination);
  void SetChoice(int setIndex, bool tapAtOnce);
  // False when a fall-back started an earlier lesson (the frame ends).
  bool Rig(StoreManager::ItemType kind, const std::vector<std::pair<StoreManager::ItemType, int>>& fallBacks,
           bool closeWindow);
  void Cast(engine::Transform* piece, float radius, int next);
  void Strike();
  void ReelIn(int next, int lessonOfTheFish);
  void CatchOption(size_t option);
  void Setting(float value, float target, int next);
  void KeepLesson(int next);
  engine::Transform* RigPoint(StoreManager::ItemType kind) const;
  bool HasPiece(StoreManager::ItemType kind) const;
  void LessonsToNineteen();
  void LessonsFromTwenty();
  void SlingshotLesson();
  void FishFinderLesson();
  void SupportBiteLesson();
  void ReleaseLesson();
  // The marker of a lesson, or nothing.
  engine::Transform* MarkerOf(int lesson) const;

  TutorialState state_ = TutorialState::Offered;
  std::unique_ptr<RealRecords> sandbox_;
  // The last lesson was reached in this location's run of the tutorial.
  bool finishedHere_ = false;
  bool registered_ = false;
};

}  // namespace Ostrel::tutorial
