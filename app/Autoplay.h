#pragma once
// The headless autoplay (`fishing --headless --autoplay`): a scripted player that goes through the start of
// the game as a player would, pressing the same buttons through the input service: the intro, the sign-in
// choice with local play, the first location, the menu on top of it with the clock stopped, an auto-save
// while the menu is open, resume, the location's menu button and resume again; then the angler walks to the
// water's edge and takes up the first fishing set with its button on the game panel; on the touch controls
// it casts to a point on the water, waits for a bite, strikes with the rod stick, reels the fish in with the
// reel button against the strain bars, lands it and acts on the catch panel. Then the bank accessories: it
// places a rod pod on the bank and a keep net on the water by dragging their tiles out of the accessory
// window, puts two bite alarms on the pod, casts two float rods and lays them on the pod with its arrows,
// shoots groundbait over their floats with the slingshot from its panel, takes the rod whose alarm sounds,
// lands the fish and keeps it in the net, and looks at the fish finder's screen. Each step prints
// one line with the scene, the game clock and the saves. It also runs in a window, where it can take a
// screenshot of each stage. A fixed seed (`--seed`) repeats a headless run.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StoreManager.h"

namespace engine::ui {
class Button;
class Graphic;
}

namespace app {

class TutorialPlayer;

// The menu is open on top of the location with the clock stopped.
bool MenuOpen();
// An active button by object name or path ("MenuCanvas/MenuPanel/ResumeButton"), or nothing.
engine::ui::Button* FindButton(std::string_view nameOrPath);
// An interface picture or text by object name or path, or nothing.
engine::ui::Graphic* FindGraphic(std::string_view nameOrPath);
// The picture or text is drawn on screen.
bool GraphicOnScreen(std::string_view nameOrPath);
// A finger put down on the centre of the picture, where it takes presses, and left there (the press shows
// in the next frame).
bool PressAndHold(engine::input::ScriptedInput& input, std::string_view nameOrPath);
// A finger on an on-screen stick, pushed up by `share` of its half height in the frame after the press.
bool PushStickUp(engine::input::ScriptedInput& input, std::string_view nameOrPath, float share);
// The button is drawn on screen and takes presses.
bool ButtonOnScreen(std::string_view nameOrPath);
// Moves the scripted pointer to the centre of the button as it is drawn and clicks there: the press shows in
// the next frame, the release in the one after. False when there is no such button on screen.
bool ClickButton(engine::input::ScriptedInput& input, std::string_view nameOrPath);

// A location is the active scene, no screen is on top of it and the clock runs.
bool LocationRunning();

// Counts the saves the records make, by their log lines.
class SaveWatch {
 public:
  SaveWatch();
  ~SaveWatch();
  SaveWatch(const SaveWatch&) = delete;
  SaveWatch& operator=(const SaveWatch&) = delete;
  int autoSaves() const { return autoSaves_; }

 private:
  static void Capture(void* self, std::string_view level, std::string_view line);
  int autoSaves_ = 0;
};

class Autoplay final : public engine::Component {
 public:
  struct Settings {
    std::FILE* out = stdout;
    // Pictures of the intro, the sign-in choice, the menu and the location: <base>-intro.png and so on.
    // Empty: none.
    std::string screenshotBase;
    // Real seconds each step may wait before the autoplay gives up.
    double stepTimeout = 90;
    // The player takes the tutorial from its start question and plays its lessons (AutoplayTutorial.h);
    // otherwise the question is answered no.
    bool tutorial = false;
    // With a game server (--server): after the start, a quick tournament from the menu to its prize.
    bool online = false;
  };

  // Made on a persistent object of the running engine; its script starts with the next frame.
  static Autoplay* Start(Settings settings);

  ENGINE_TYPE_NAME("Autoplay")
  // One step of the script at a time: it waits until its condition holds, then acts.
  void Update() override;

  bool finished() const { return finished_; }
  // 0 once the script went through; 1 when a step did not happen in time, a save left the store's file
  // short of what the game holds, or a screenshot could not be written.
  int exitCode() const { return exitCode_; }
  // The run's exit code once the game's quitting calls have run: also 1 when the script did not finish, or
  // when the store's file does not hold the five keys as the game holds them.
  int ExitCodeAfterQuit();

 private:
  struct Step {
    std::string what;              // what it waits for, for the line of a step that times out
    std::function<void()> begin;   // once, when the step becomes the current one
    std::function<bool()> ready;   // nothing: at once
    std::function<void()> act;
    double timeout = 0;            // seconds it may wait; 0: the settings' stepTimeout
  };
  void Build();
  // The menu's settings pages, and its rewarded advert.
  void SettingsPages();
  void RewardedAdvert();
  // At Linden Lake: the motor boat the angler begins in, driven with the move stick.
  void BoatRide();
  void BuildOnline();
  // The angler's part: to the bank, and the first set's rod into the hands.
  void AtTheWater();
  // The fishing after it, through the screen: a cast to a point on the water, a bite, the strike, the fight
  // reeled in against the strain bars, the landing and the catch panel, with the catch printed. `stage`
  // goes before the names of its pictures (a second catch pictures under its own names).
  void BuildFishing(const std::string& stage = "");
  // A cast of the rod in the hands to a point on the water `sideways` metres to the right of straight ahead,
  // at the first of `metres` that the camera shows as water.
  // `pictures`: what goes before the names of its pictures, or none for no pictures. `keepAim`: the finger
  // follows that point while the camera swings to the cast view.
  void CastOnTheWater(float sideways, std::optional<std::string> pictures,
                      std::vector<float> metres = {16, 14, 18, 12, 20, 10, 24, 8},
                      bool keepAim = false);
  // From a bite on the rod in the hands to the fish in the hand and the catch panel.
  void StrikeAndLand(std::optional<std::string> pictures);
  // The catch panel's button (the one offered, or `button` once it is offered) and what it pays.
  void ActOnTheCatch(std::string button);
  // The bank accessories, after the first catch.
  void BuildAccessories();
  // A tap on a tab of the open accessory window.
  void ShowAccessoryTab(int kind);
  // The tile of an item of the accessory window's shown tab pulled up out of it and over `target` (a screen point worked out again
  // every frame, or none while there is none), held there and let go.
  void DragTile(std::string catalogId, std::function<std::optional<engine::Vector2>()> target, std::string what);
  // A cast of the rod in the hands (`sideways` metres to the right) and the rod laid on that place of the pod.
  void CastAndLayOnThePod(int place, float sideways);
  // A tap on the arrow of a rod place of the placed rod pod ("put" or "take"): `place`, or -1 the place whose
  // alarm sounded, -2 the other of the two.
  void TapRodPlaceArrow(int place, bool put);
  // The equipment window and the repair screen after the catch: the spinning set is taken apart and rigged
  // again from the inventory by dragging its reel, line and lure onto the rod with the pointer, cast and
  // fished, and its worn tackle is repaired on the repair screen from the item's detail.
  void BuildEquipment();
  // The tutorial's start question: answered no, or (with the tutorial setting) yes and every lesson played
  // by following the hand, until its finished box is closed (AutoplayTutorial.cpp).
  void AnswerTutorial();
  void BuildTutorial();
  // The tile of the catalog item in the open equipment window dragged onto its place on the rod.
  void DragOntoTheRod(StoreManager::ItemType kind, std::string catalogId);
  // The market, the shop and the world map from the menu (app/AutoplayEconomy.cpp).
  void BuildEconomy();
  void Then(std::string what, std::function<bool()> ready, std::function<void()> act = {});
  void Pause(double realSeconds);
  void Snap(std::string stage);
  void Click(std::string button);
  void Say(std::string_view what);
  void Fail(std::string_view why);
  void Finish(int code);

  Settings settings_;
  std::unique_ptr<engine::input::ScriptedInput> input_;
  std::unique_ptr<SaveWatch> saves_;
  std::unique_ptr<TutorialPlayer> tutorialPlayer_;
  std::string recordsBeforeTutorial_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  bool begun_ = false;
  double stepStart_ = 0;
  double pauseUntil_ = 0;
  int shot_ = 0;  // 0 waiting, 1 written, 2 not written
  std::optional<double> interstitialSince_;  // real time at which an interstitial got in the way
  double interstitialClick_ = -1;
  engine::Vector3 walkFrom_;
  double reelingSince_ = -1;    // game time the reel began to turn in the fight
  bool stickHeld_ = false;      // a finger on the rod stick
  bool reeling_ = false;        // a finger on the reel button
  int easedOff_ = 0;            // times the reel was let go while the line's bar ran red
  float highestLine_ = 0;       // the line's bar at its fullest in the fight
  std::string headerExpBefore_;
  std::string pressedCatchButton_;
  engine::Vector2 dragStart_;   // where a drag took its tile
  engine::Vector2 dragAt_;      // where the finger is in a drag
  int dragPhase_ = 0;           // 0 rising out of the window, 1 toward the target, 2 over it
  int dragHeld_ = 0;            // frames held over the target
  int bitePlace_ = -1;          // the rod place whose alarm sounds
  int biteSet_ = -1;            // the fishing set of the rod lying there
  size_t keptBefore_ = 0;       // fish in the keep net before the catch
  float netConditionBefore_ = 0;  // the keep net's condition before it
  std::shared_ptr<PlayerDataManager::CatchFish> lastCatch_;  // what the last catch panel recorded
  int dragFrame_ = 0;                // frames the pointer has pulled the tile so far
  engine::Vector2 dragFrom_;         // where the pull began
  std::string repairWhat_;           // the worn piece taken to the repair screen: "Rod" or "Lure"
  StoreManager::ItemType RepairKind() const {
    return repairWhat_ == "Rod" ? StoreManager::ItemType::Rod : StoreManager::ItemType::Lure;
  }
  engine::Vector2 castScreen_;  // where on the screen the water was found for the cast
  engine::Vector3 castTarget_;  // the point on the water it aims at
  double aimSince_ = -1;        // real time the aim began to be kept
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace app
