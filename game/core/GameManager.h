#pragma once
// The persistent hub: the authored world (species, experience table, templates), the run-time state that
// several parts share, and the small services every part calls: unit texts by the profile, flag pictures,
// vibration, water splashes, message boxes and the notice queue. Translation, rounding and time texts are
// forwarded to game/core/GameText.h, which code below the hub calls directly.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "engine/platform/DateTime.h"
#include "game/core/FishInWater.h"
#include "game/core/FishingCountry.h"
#include "game/core/GameText.h"
#include "game/core/HubLinks.h"
#include "game/core/ServerDataStructures.h"

class Fish;
class FishShowList;
class GameItem;
class LoadingLocationScenePanel;
class PlayerData;
class MessageBox;
class QuickMessagePopup;
class WaterSplash;
namespace engine {
struct Picture;
namespace ui {
class ScrollRect;
}
}  // namespace engine

class GameManager : public engine::SingleInstance<GameManager> {
 public:
  enum class CoinsType : int32_t { Silver = 0, Gold = 1 };
  enum class TournamentTypes : int32_t { DAILY = 0, QUICK = 1 };
  // The value's name, as the server knows tournament types; "" for a value outside the enumeration.
  static std::string_view TournamentTypeName(TournamentTypes type) {
    switch (type) {
      case TournamentTypes::DAILY: return "DAILY";
      case TournamentTypes::QUICK: return "QUICK";
    }
    return "";
  }

  // The authored world (game/core/FishingCountry.h).
  using FishingCountry = ::FishingCountry;

  struct QuickMessageStackItem {
    int styleIndex = 0;
    std::string contentText;
    std::string contentImage;  // a picture name, "" for none
    std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage;
    QuickMessageStackItem(int styleIndex, std::string contentText, std::string contentImage,
                          std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage)
        : styleIndex(styleIndex), contentText(std::move(contentText)), contentImage(std::move(contentImage)),
          serverMessage(std::move(serverMessage)) {}
  };

  static GameManager* Instance() { return instance(); }

  ENGINE_TYPE_NAME("GameManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Shared state.
  std::shared_ptr<PlayerData> playerData;
  std::vector<std::shared_ptr<Fish>> GameFish;
  std::vector<FishingCountry> gameFishingCountries;
  engine::SceneHandle currentScene;
  engine::SceneHandle addectiveScene;
  engine::Ref<engine::Component> tutorialManager;
  FishingCountry currentCountry;
  std::vector<int32_t> expOfLevel;
  // Authored templates.
  std::vector<engine::TemplateRef> waterSplashTemplates;
  engine::TemplateRef groundbaitZoneTemplate;
  engine::TemplateRef fightJumpTemplate;
  engine::TemplateRef messageBoxTemplate;
  engine::TemplateRef messageBoxMoreInfoTemplate;
  engine::TemplateRef messageBoxBuyGoldCoinsTemplate;
  std::vector<engine::TemplateRef> quickMessageTemplates;
  engine::TemplateRef loadingPanelTemplate;
  engine::TemplateRef fishListTemplate;
  engine::TemplateRef tournamentPanelTemplate;
  engine::TemplateRef fishDistanceTemplate;
  // Pop-ups.
  engine::Ref<MessageBox> currentMessageBox;
  engine::Ref<QuickMessagePopup> currentQuickMessage;
  std::vector<QuickMessageStackItem> quickMessageStack;
  ServerDataStructures::TournamentData currentTournament;
  engine::Ref<engine::Component> tournamentInGamePanel;
  engine::Ref<engine::Component> tournamentDonePanel;
  engine::Component* GetSetTournamentInGamePanel() const { return tournamentInGamePanel.get(); }
  void GetSetTournamentInGamePanel(engine::Component* panel) { tournamentInGamePanel = panel; }
  engine::Component* GetSetTournamentDonePanel() const { return tournamentDonePanel.get(); }
  void GetSetTournamentDonePanel(engine::Component* panel) { tournamentDonePanel = panel; }

  // Later subsystems register here; each link reads as absent once its component is gone.
  void SetTutorialManager(engine::Component* tutorial) { tutorialManager = tutorial; }
  TutorialLink* GetTutorial() const;
  void SetServerLink(engine::Component* server) { serverLink_ = server; }
  ServerLink* GetServer() const;
  void SetGameResetLink(engine::Component* reset) { gameResetLink_ = reset; }
  // Resets the game through the records' reset; nothing while it is absent.
  void ResetGame();
  bool CanResetGame() const;

  // Scene flow (GameManagerScenes.cpp). One location is the active scene; at most one screen scene is open
  // on top of it. A screen stops the game clock once it has loaded and closing it restarts it. A request
  // made while another screen or location operation is under way (a double tap, a screen that asks to
  // close every frame) is ignored with a log line.
  // Opens the screen on top, unless one is open.
  void LoadScene(const std::string& sceneName);
  // Replaces the open screen (the clock stays stopped), or opens it when none is.
  void SwitchScene(const std::string& sceneName);
  // Closes the open screen, makes the location active again and restarts the clock.
  void UnloadAddectiveScene();
  // The location-loading sequence (loading panel, 2 s of real time, single-scene load); the caller starts it
  // on one of its own components. It runs while the clock is stopped, and waits for a screen that is
  // opening or closing. On activation the location becomes the profile's last location and the clock runs.
  engine::Coroutine LoadLocationScene(std::string sceneName, engine::Ref<engine::Transform> canvasTransform);
  // The loading panel under the canvas, or under the top visible canvas when none is given; nothing (and a
  // log line) without a template or a canvas.
  LoadingLocationScenePanel* CreateLoadingScenePanel(engine::Transform* canvasTransform);
  // Loads a scene as the single scene in the background with its activation held until the load reaches
  // 0.9, handing the progress to `progress` each frame and calling `activating` once as it lets the scene
  // in. The start's first location and every later location load this way. `started` is false when the
  // load could not begin (the scene manager has said why).
  static engine::Coroutine LoadSingleSceneHeld(std::string sceneName, std::function<void(float)> progress,
                                               std::function<void()> activating, bool& started);
  bool IsScreenOpen() const { return addectiveScene.IsValid(); }
  bool IsSceneOperationUnderWay() const { return screenOperation_ || locationLoad_; }

  // The world catalog. Countries are searched in list order; the first match wins.
  const FishingCountry* GetFishingCountryByName(std::string_view name) const;
  // The first country with a location of that scene name.
  const FishingCountry* GetFishingCountryBySceneName(std::string_view sceneName) const;
  // Nothing when no country has that name or the index lies outside its locations.
  const FishingCountry::Location* GetFishingLocationByCountryNameAndIndex(std::string_view countryName,
                                                                          int locationIndex) const;
  // A fresh empty task when the country, the location or the task is not there.
  FishingCountry::LocationTask GetTaskLocation(std::string_view countryName, int locationIndex, int taskIndex) const;
  // The task's text for the world map and the notices; hidden while the country's licence is not held.
  std::string GetTaskDescription(const FishingCountry::LocationTask& task, std::string_view countryName) const;
  // The fish-list popup under the canvas (the active canvas when none is given): the species that take a
  // bait or lure, or those of a location. Nothing, and a log line, without its template.
  FishShowList* ShowFishListPanelByBaitAccept(engine::Transform* canvasTransform, const GameItem* gameItem);
  FishShowList* ShowFishListPanelByLocation(engine::Transform* canvasTransform,
                                            const std::vector<std::shared_ptr<Fish>>& fishArray,
                                            const FishingCountry& country, const std::string& locationName);

  // Translation, units, rounding and time texts. The stateless ones live in game/core/GameText.h; the hub
  // keeps their names.
  static std::string GetTranslateText(std::string_view key) { return GameText::GetTranslateText(key); }
  static std::string GetTranslateItemDetailsText(std::string_view key, std::string_view value) {
    return GameText::GetTranslateItemDetailsText(key, value);
  }
  static std::string ReplacePlaceholder(std::string text, std::string_view placeholder, std::string_view value) {
    return GameText::ReplacePlaceholder(std::move(text), placeholder, value);
  }

  // Units, by the profile's settings. `format` is "F0", "F1", "F2", ...
  std::string ConvertWeight(float kg, std::string_view format) const;
  std::string ConvertWeightToGram(float kg, std::string_view format) const;
  std::string ConvertDistanceWithUnit(float metres, std::string_view format) const;
  std::string ConvertLenghtWithUnitByMeter(float metres, std::string_view format) const;
  std::string ConvertLenghtWithUnitByCm(float cm, std::string_view format) const;
  static std::string FormatNumber(float value, std::string_view format) { return GameText::FormatNumber(value, format); }

  static float RoundToDecimalPlaces(float value, int places) { return GameText::RoundToDecimalPlaces(value, places); }
  static engine::Vector2 RoundToTwoDecimalPlace(engine::Vector2 value) { return GameText::RoundToTwoDecimalPlace(value); }
  static float GetValueFromPercent(float fraction, float value) { return fraction * value; }
  static int BoolToInt(bool flag) { return flag ? 1 : 0; }
  static bool IntToBool(int value) { return value != 0; }

  static int64_t CurrentTimestamp() { return GameText::CurrentTimestamp(); }
  static engine::CalendarTime UnixTimeStampToDateTime(double seconds) { return GameText::UnixTimeStampToDateTime(seconds); }
  static std::string GetDateFromUnixTime(double seconds) { return GameText::GetDateFromUnixTime(seconds); }
  static std::string ConvertSecondsToTime(float seconds) { return GameText::ConvertSecondsToTime(seconds); }
  std::string TournamentGetRemainingTime(int seconds) const { return GameText::TournamentGetRemainingTime(seconds); }
  std::string TournamentGetGoalTextByIndex(int goalIndex) const { return GameText::TournamentGetGoalTextByIndex(goalIndex); }

  // User-interface services.
  static void ClearContent(engine::Transform* container);
  // Puts a list built this frame back at its first entry once its layout has run; the caller starts it.
  static engine::Coroutine HorizontalScrollSetToZero(engine::Ref<engine::ui::ScrollRect> scrollRect);
  // "Flags/" + the code in lower case; the fallback picture for a code without a flag.
  static std::shared_ptr<const engine::Picture> GetFlagSprite(std::string_view countryCode);
  void VibrateDevice();

  // Splashes.
  WaterSplash* AddSplashOnWater(int templateIndex, engine::Vector3 position, float scale);

  // Message boxes.
  MessageBox* ShowMessageBox(const std::string& text, engine::Transform* parent);
  MessageBox* ShowMessageBoxWithOptions(const std::string& text, const std::string& yesCode,
                                        const std::string& noCode, engine::Transform* parent);
  MessageBox* ShowMessageForMoreInfoBox(const std::string& text, engine::Transform* parent);
  MessageBox* ShowMessageBuyGoldCoinsBox(const std::string& text, engine::Transform* parent);
  void ShowOfferCoinsSilverPopup();
  void ShowOfferCoinsGoldPopup();

  // Notices.
  void AddQuickMessage(int styleIndex, std::string text, std::string image = {},
                       std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage = nullptr);
  // A prize notice's collection was asked for: later notices for the same message are dropped.
  void MarkMessageCollected(int collectMessageId);
  bool IsMessageCollected(int collectMessageId) const;
  // Server messages (GameManagerServerMessages.cpp): a notice, the fee of a confirmed join, or another
  // participant's catch for the in-game tournament panel, by the message's type; any other type does nothing.
  void AddServerMessage(const ServerDataStructures::ServerMessage& serverMessage);

  // The authored name of the on-screen joystick canvas.
  static constexpr std::string_view kJoystickCanvasName = "JoystickCanvas";
  // The canvas for pop-ups, or nothing.
  engine::Transform* GetCanvasTransform() const;
  // The hub's frame step for notices; public so that the queue can be driven where the hub is not updated.
  void ShowNextQuickMessage();

 private:
  // Clears one of the flags below when the sequence that set it ends, however it ends (a sequence on a
  // component of the old location is dropped when the location is replaced).
  class OperationHold {
   public:
    OperationHold(GameManager* hub, bool GameManager::*flag) : hub_(hub), flag_(flag) { hub->*flag_ = true; }
    ~OperationHold() {
      if (GameManager* hub = hub_.get()) hub->*flag_ = false;
    }
    OperationHold(const OperationHold&) = delete;
    OperationHold& operator=(const OperationHold&) = delete;

   private:
    engine::Ref<GameManager> hub_;
    bool GameManager::*flag_;
  };
  bool RefuseWhileBusy(std::string_view operation, const std::string& sceneName) const;
  engine::Coroutine OpenScreen(std::string sceneName);
  // Unloads the open screen, then opens `thenOpen`, or with none makes the location active and runs the clock.
  engine::Coroutine CloseScreen(std::string thenOpen);
  // The additive load of a screen; `opened` tells whether it is on top now.
  engine::Coroutine LoadScreen(std::string sceneName, bool& opened);
  // The location active again and the clock running: no screen is on top.
  void ResumeLocation();
  bool screenOperation_ = false;
  bool locationLoad_ = false;

  void AddRecordBeatenMessage(const ServerDataStructures::ServerMessage& message);
  FishShowList* OpenFishList(engine::Transform* canvasTransform);
  MessageBox* CreateMessageBox(const engine::TemplateRef& variant, const std::string& text, engine::Transform* parent);
  engine::Ref<engine::Component> serverLink_;
  engine::Ref<engine::Component> gameResetLink_;
  std::vector<int> collectedMessageIds_;
  bool started_ = false;
};
