/*
 * The hub object that outlives scene changes and serves the rest of the game: world lookups, unit
 * texts, pop-ups, splashes and links to other subsystems. Awake claims the single instance and
 * takes the authored data from GameContent; Start then opens the menu scene over a location.
 * Message boxes go through CreateMessageBox, which tracks the latest box. Notices take a queue
 * instead: AddQuickMessage filters and appends, and Update shows the next one when none is on
 * screen and a visible canvas exists. Lookups and pop-up methods report a miss with null or an
 * empty value, so callers must check what they get.
 */
#include "game/core/GameManager.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EngineSettings.h"
#include "game/core/Fish.h"
#include "game/core/FishShowList.h"
#include "game/core/GameContent.h"
#include "game/core/MapManager.h"
#include "game/core/MessageBox.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/QuickMessagePopup.h"
#include "game/core/WaterSplash.h"

using engine::Field;

// Covers the templates set in authored data. Running state, such as the notice queue and the
// current message box, is not visited.
void GameManager::Visit(engine::FieldVisitor& v) {
  Field(v, "waterSplashTemplates", waterSplashTemplates);
  Field(v, "groundbaitZoneTemplate", groundbaitZoneTemplate);
  Field(v, "fightJumpTemplate", fightJumpTemplate);
  Field(v, "messageBoxTemplate", messageBoxTemplate);
  Field(v, "messageBoxMoreInfoTemplate", messageBoxMoreInfoTemplate);
  Field(v, "messageBoxBuyGoldCoinsTemplate", messageBoxBuyGoldCoinsTemplate);
  Field(v, "quickMessageTemplates", quickMessageTemplates);
  Field(v, "loadingPanelTemplate", loadingPanelTemplate);
  Field(v, "fishListTemplate", fishListTemplate);
  Field(v, "tournamentPanelTemplate", tournamentPanelTemplate);
  Field(v, "fishDistanceTemplate", fishDistanceTemplate);
}

void GameManager::Awake() {
  // Marked to survive first: a duplicate destroys its own object, which then goes with the scene change.
  engine::DontDestroyOnLoad(gameObject());
  // A duplicate stops here, before it copies content or takes over the reset link, so the first
  // hub's state stays in force.
  if (!RegisterInstance()) return;
  GameContent& content = GameContent::Get();
  // The species list is copied, but its entries are shared pointers, so comparing species by
  // identity still works against the catalog's objects.
  GameFish = content.gameFish;
  expOfLevel = content.expOfLevel;
  // Shares the profile object itself, so a changed unit setting shows in the next text the Convert
  // methods build.
  playerData = content.profile;
  gameFishingCountries = content.fishingCountries;
  // The records come with the start scene, before the hub: they offer the reset here.
  if (PlayerDataManager* records = PlayerDataManager::instance()) SetGameResetLink(records);
}

void GameManager::Start() {
  // Guards against a second call, which would load the menu scene again.
  if (started_) return;
  started_ = true;
  // The hub comes with the first location of the run: the menu opens on top of it. A hub that starts where
  // no location is (a test rig, a tool) has nothing to put the menu over.
  if (engine::FindObjectOfType<Ostrel::Scenes::MapManager>(true)) LoadScene("Main Scene");
}

// At most one notice is opened per frame, since a shown notice blocks the next.
void GameManager::Update() { ShowNextQuickMessage(); }

// ---------------------------------------------------------------------------------------------------------
// Links to later subsystems

TutorialLink* GameManager::GetTutorial() const { return dynamic_cast<TutorialLink*>(tutorialManager.get()); }
// Like GetTutorial, gives null both when nothing is linked and when the linked object does not
// implement the interface. The cast is repeated per call, so a link that has gone away is noticed.
ServerLink* GameManager::GetServer() const { return dynamic_cast<ServerLink*>(serverLink_.get()); }

// Makes the same test as ResetGame, so a caller can ask before it offers the reset to the player.
bool GameManager::CanResetGame() const { return dynamic_cast<GameResetLink*>(gameResetLink_.get()) != nullptr; }

void GameManager::ResetGame() {
  auto* reset = dynamic_cast<GameResetLink*>(gameResetLink_.get());
  if (!reset) {
    engine::Log::Error("the game reset is not available; stored data left as it is");
    return;
  }
  reset->ResetGame();
}

// ---------------------------------------------------------------------------------------------------------
// World catalog

const GameManager::FishingCountry* GameManager::GetFishingCountryByName(std::string_view name) const {
  for (const FishingCountry& country : gameFishingCountries)
    if (country.name == name) return &country;
  return nullptr;
}

// A country owns a scene when its own index lookup gives something other than -1. The location's
// index is not returned, so a caller that needs it asks the country again.
const GameManager::FishingCountry* GameManager::GetFishingCountryBySceneName(std::string_view sceneName) const {
  for (const FishingCountry& country : gameFishingCountries)
    if (country.GetLocationIndexBySceneName(sceneName) != -1) return &country;
  return nullptr;
}

const GameManager::FishingCountry::Location* GameManager::GetFishingLocationByCountryNameAndIndex(
    std::string_view countryName, int locationIndex) const {
  const FishingCountry* country = GetFishingCountryByName(countryName);
  // The index is passed on unchecked; LocationAt decides what an index outside the list gives.
  return country ? country->LocationAt(locationIndex) : nullptr;
}

// Returns a copy, unlike the country and location lookups. An unknown country, a missing location
// and an index outside the task list all give a default-constructed task, so the result alone does
// not tell a miss from a task with default values.
GameManager::FishingCountry::LocationTask GameManager::GetTaskLocation(std::string_view countryName, int locationIndex,
                                                                      int taskIndex) const {
  const FishingCountry::Location* location = GetFishingLocationByCountryNameAndIndex(countryName, locationIndex);
  if (!location || taskIndex < 0 || static_cast<size_t>(taskIndex) >= location->locationTasks.size()) return {};
  return location->locationTasks[static_cast<size_t>(taskIndex)];
}

// Builds the sentence in two steps: fetch the translated pattern, then fill its placeholders. The
// licence is checked first, so a player without it gets the hidden text even for a task that would
// otherwise have an empty description.
std::string GameManager::GetTaskDescription(const FishingCountry::LocationTask& task,
                                            std::string_view countryName) const {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records || !records->CheckLicence(countryName)) return GetTranslateText("Quest/TASK_HIDDEN");
  using Type = FishingCountry::LocationTask::TaskType;
  // A species task that names no species has nothing to describe, like the minimum-weight kind.
  if (task.IsSpeciesTask() && !task.targetFishSpecies) return "";
  switch (task.taskType) {
    case Type::TotalAnyFish:
      return ReplacePlaceholder(GetTranslateText("Quest/CATCH_FISH_AMOUNT_ANY_SPECIES_NO_TIME"), "<amount>",
                                FormatNumber(task.taskValue, ""));
    // Uses the same pattern as the plain count; the unit in the inserted text tells them apart. A
    // count fills in a bare number, a weight fills in a number followed by kg or lb.
    case Type::TotalWeightAnyFish:
      return ReplacePlaceholder(GetTranslateText("Quest/CATCH_FISH_AMOUNT_ANY_SPECIES_NO_TIME"), "<amount>",
                                ConvertWeight(task.taskValue, "F2"));
    case Type::TotalSpeciesFish:
    case Type::TotalWeightSpeciesFish: {
      // Both species kinds share one pattern and differ in how the amount is written. The species
      // pointer used further down is known to be set, because species tasks without one returned
      // before the switch.
      std::string amount = task.taskType == Type::TotalSpeciesFish ? FormatNumber(task.taskValue, "")
                                                                   : ConvertWeight(task.taskValue, "F2");
      std::string text =
          ReplacePlaceholder(GetTranslateText("Quest/CATCH_FISH_AMOUNT_FROM_SPECIES_NO_TIME"), "<amount>", amount);
      return ReplacePlaceholder(std::move(text), "<species>", task.targetFishSpecies->GetTranslateName());
    }
    case Type::None:
    case Type::MinWeightSpeciesFish: return "";
  }
  // Covers a taskType number that matches no enumerator.
  return "";
}

// Opens the panel empty; the two ShowFishListPanel methods fill it afterwards. The template is
// checked first so that a missing one is logged by name.
FishShowList* GameManager::OpenFishList(engine::Transform* canvasTransform) {
  if (!fishListTemplate.Get()) {
    engine::Log::Error("fish list not shown: no template \"{}\"", fishListTemplate.name);
    return nullptr;
  }
  engine::ui::Panel* panel = engine::ui::Panel::Open(fishListTemplate.name, canvasTransform);
  if (!panel) return nullptr;
  auto* list = panel->gameObject()->GetComponent<FishShowList>();
  if (!list) {
    engine::Log::Error("fish list template \"{}\" has no FishShowList", fishListTemplate.name);
    // Without its list component the panel could not be filled, so it is removed again and the
    // caller gets null.
    engine::Destroy(panel->gameObject());
  }
  return list;
}

FishShowList* GameManager::ShowFishListPanelByBaitAccept(engine::Transform* canvasTransform, const GameItem* gameItem) {
  FishShowList* list = OpenFishList(canvasTransform);
  if (list) list->ShowFishByBaitAccept(gameItem);
  return list;
}

FishShowList* GameManager::ShowFishListPanelByLocation(engine::Transform* canvasTransform,
                                                       const std::vector<std::shared_ptr<Fish>>& fishArray,
                                                       const FishingCountry& country, const std::string& locationName) {
  FishShowList* list = OpenFishList(canvasTransform);
  if (list) list->ShowFishOnLocation(fishArray, country, locationName);
  return list;
}

// ---------------------------------------------------------------------------------------------------------
// Units

std::string GameManager::ConvertWeight(float kg, std::string_view format) const {
  if (playerData && playerData->unitWeight == PlayerData::UnitWeight::LB) return FormatNumber(kg * 2.2046f, format) + " lb";
  return FormatNumber(kg, format) + " kg";
}

std::string GameManager::ConvertWeightToGram(float kg, std::string_view format) const {
  if (playerData && playerData->unitWeight == PlayerData::UnitWeight::LB) {
    // An ounce is 28 g: the "F0" that suits grams would show a 1 g float as "0 oz", so small weights keep
    // the decimals they need to read as what they are.
    const float oz = kg * 1000.0f * 0.035274f;
    // Reads the digit out of a two-character format: "F0" gives 0 and "F2" gives 2. Other formats
    // give -1, which turns the widening below off and leaves them as the caller wrote them.
    const int asked = format.size() == 2 && format[0] == 'F' && format[1] >= '0' && format[1] <= '9' ? format[1] - '0' : -1;
    // With "F0", 1 g is 0.035 oz and needs two decimals, giving "0.04 oz"; 100 g is 3.53 oz and
    // needs one, giving "3.5 oz"; 300 g is 10.58 oz and keeps the whole number, "11 oz". Zero
    // needs none.
    const int needed = oz > 0 && oz < 1 ? 2 : oz > 0 && oz < 10 ? 1 : 0;
    // Decimals are added here and not taken away: a caller that asks for "F2" keeps it for heavy
    // weights too.
    if (asked >= 0 && asked < needed) return FormatNumber(oz, needed == 2 ? "F2" : "F1") + " oz";
    return FormatNumber(oz, format) + " oz";
  }
  return FormatNumber(kg * 1000.0f, format) + " g";
}

std::string GameManager::ConvertDistanceWithUnit(float metres, std::string_view format) const {
  return ConvertLenghtWithUnitByMeter(metres, format);
}

namespace {
// One length in the profile's unit: the metric text, inches or feet, each with its factor from the stored unit.
struct LengthUnits {
  // Carries its own leading space, because it is appended directly to the number.
  const char* metric;
  float inchFactor, footFactor;
};
std::string LengthText(const PlayerData* profile, float value, std::string_view format, const LengthUnits& u) {
  // Without a profile the metric text is used. The value CM means metric in general here: a length
  // given in metres is then shown with " m", not converted to centimetres.
  auto unit = profile ? profile->unitLenght : PlayerData::UnitLenght::CM;
  switch (unit) {
    case PlayerData::UnitLenght::CM: return GameText::FormatNumber(value, format) + u.metric;
    case PlayerData::UnitLenght::INCH: return GameText::FormatNumber(value * u.inchFactor, format) + " inch";
    case PlayerData::UnitLenght::FT: return GameText::FormatNumber(value * u.footFactor, format) + " ft";
  }
  // Covers a unit number outside the enumeration, as bad stored data could give.
  return "";
}
}  // namespace

// The factors are inches and feet per metre, so 2.5 m reads as 98.425 inch or 8.2 ft before
// rounding.
std::string GameManager::ConvertLenghtWithUnitByMeter(float metres, std::string_view format) const {
  return LengthText(playerData.get(), metres, format, {" m", 39.37f, 3.28f});
}

std::string GameManager::ConvertLenghtWithUnitByCm(float cm, std::string_view format) const {
  return LengthText(playerData.get(), cm, format, {" cm", 0.3937f, 0.0328f});
}

// ---------------------------------------------------------------------------------------------------------
// User-interface services, device, splashes

void GameManager::ClearContent(engine::Transform* container) {
  if (!container) return;
  for (engine::Transform* child : container->children()) engine::Destroy(child->gameObject());
}

// Takes a Ref and not a raw pointer because the scroll view can be destroyed during the two waits;
// it is looked up again afterwards and a missing one is skipped.
engine::Coroutine GameManager::HorizontalScrollSetToZero(engine::Ref<engine::ui::ScrollRect> scrollRect) {
  // Two frame ends: the first lays the new rows out, the second sizes the content around them.
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  if (engine::ui::ScrollRect* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
}

void GameManager::VibrateDevice() { EngineSettings::Vibrate(); }

// Null when the resources service is not running, so a caller needs a fallback for the picture.
std::shared_ptr<const engine::Picture> GameManager::GetFlagSprite(std::string_view countryCode) {
  auto* resources = engine::Service<engine::Resources>();
  if (!resources) return nullptr;
  return resources->FlagPicture(countryCode);
}

// The splash is created without a parent, at the given position and unrotated. The index comes
// from the caller and is checked against the authored list before use.
WaterSplash* GameManager::AddSplashOnWater(int templateIndex, engine::Vector3 position, float scale) {
  if (templateIndex < 0 || static_cast<size_t>(templateIndex) >= waterSplashTemplates.size()) {
    engine::Log::Error("no water splash template {}", templateIndex);
    return nullptr;
  }
  const engine::Template* t = waterSplashTemplates[static_cast<size_t>(templateIndex)].Get();
  if (!t) return nullptr;
  engine::GameObject* g = engine::Instantiate(*t, nullptr, position, engine::Quaternion::identity());
  if (!g) return nullptr;
  auto* splash = g->GetComponent<WaterSplash>();
  if (!splash) {
    engine::Log::Error("water splash template \"{}\" has no WaterSplash", t->name());
    return nullptr;
  }
  splash->Setup(scale);
  return splash;
}

// ---------------------------------------------------------------------------------------------------------
// Message boxes

MessageBox* GameManager::CreateMessageBox(const engine::TemplateRef& variant, const std::string& text,
                                          engine::Transform* parent) {
  if (!parent) {
    // Without a canvas the box would float outside every screen, where no one can answer it.
    engine::Log::Error("message box \"{}\" not shown: no canvas to show it on", text);
    return nullptr;
  }
  // A box that asks a question ignores this and stays; the new box is shown beside it.
  if (MessageBox* open = currentMessageBox.get()) open->Close();
  const engine::Template* t = variant.Get();
  if (!t) {
    engine::Log::Error("message box \"{}\" not shown: no template \"{}\"", text, variant.name);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, parent);
  MessageBox* box = g ? g->GetComponent<MessageBox>() : nullptr;
  if (!box) {
    engine::Log::Error("message box template \"{}\" has no MessageBox", variant.name);
    // The created object is removed when it lacks the component, so no unusable box is left on the
    // canvas.
    if (g) engine::Destroy(g);
    return nullptr;
  }
  // From here on the new box is the tracked one. A question box that refused to close stays on
  // screen but is no longer the one a later message tries to close.
  currentMessageBox = box;
  box->SetText(text);
  return box;
}

MessageBox* GameManager::ShowMessageBox(const std::string& text, engine::Transform* parent) {
  return CreateMessageBox(messageBoxTemplate, text, parent);
}

// Uses the plain template; the options set afterwards turn it into a question. When no box could
// be made, null is returned and no option is set.
MessageBox* GameManager::ShowMessageBoxWithOptions(const std::string& text, const std::string& yesCode,
                                                   const std::string& noCode, engine::Transform* parent) {
  MessageBox* box = CreateMessageBox(messageBoxTemplate, text, parent);
  if (box) box->SetOptions(yesCode, noCode);
  return box;
}

MessageBox* GameManager::ShowMessageForMoreInfoBox(const std::string& text, engine::Transform* parent) {
  return CreateMessageBox(messageBoxMoreInfoTemplate, text, parent);
}

MessageBox* GameManager::ShowMessageBuyGoldCoinsBox(const std::string& text, engine::Transform* parent) {
  return CreateMessageBox(messageBoxBuyGoldCoinsTemplate, text, parent);
}

// Shows the same text and variant as the gold offer. When no canvas is fully visible, the parent
// is null and CreateMessageBox logs the text without showing a box.
void GameManager::ShowOfferCoinsSilverPopup() {
  ShowMessageBuyGoldCoinsBox(GetTranslateText("NO_MORE_COINS_BUY_GOLD_COINS"), GetCanvasTransform());
}

void GameManager::ShowOfferCoinsGoldPopup() {
  ShowMessageBuyGoldCoinsBox(GetTranslateText("NO_MORE_COINS_BUY_GOLD_COINS"), GetCanvasTransform());
}

// ---------------------------------------------------------------------------------------------------------
// Notices

bool GameManager::IsMessageCollected(int collectMessageId) const {
  for (int id : collectedMessageIds_)
    if (id == collectMessageId) return true;
  return false;
}

// Keeps the ids unique, so marking the same message twice does not lengthen the list that
// IsMessageCollected scans.
void GameManager::MarkMessageCollected(int collectMessageId) {
  if (!IsMessageCollected(collectMessageId)) collectedMessageIds_.push_back(collectMessageId);
}

void GameManager::AddQuickMessage(int styleIndex, std::string text, std::string image,
                                  std::shared_ptr<ServerDataStructures::ServerMessage> serverMessage) {
  // The server repeats uncollected messages each time the menu asks; one prize is offered once at a time.
  if (serverMessage && serverMessage->collectMessageId != 0) {
    int id = serverMessage->collectMessageId;
    // An id can be in three places: collected, waiting in the queue, or on screen. If message 7 is
    // waiting and arrives again, the new copy is dropped; if its notice has closed without being
    // collected, the next copy is accepted.
    bool pending = IsMessageCollected(id);
    for (auto& item : quickMessageStack)
      if (item.serverMessage && item.serverMessage->collectMessageId == id) pending = true;
    if (QuickMessagePopup* shown = currentQuickMessage.get())
      if (shown->serverMessage && shown->serverMessage->collectMessageId == id) pending = true;
    if (pending) {
      engine::Log::Dev("notice for message {} dropped: already queued or collected", id);
      return;
    }
  }
  quickMessageStack.emplace_back(styleIndex, std::move(text), std::move(image), std::move(serverMessage));
}

void GameManager::ShowNextQuickMessage() {
  // The reference is tested, not a flag, so the next notice can follow once the shown one no
  // longer exists.
  if (currentQuickMessage.get() || quickMessageStack.empty()) return;
  engine::Transform* canvas = GetCanvasTransform();
  // Leaves the notice in the queue, so it is tried again on a later frame once a canvas is
  // visible.
  if (!canvas) return;
  // Taken from the front, so notices appear in the order they were added. The item is moved out
  // before it is erased, and from here on it is gone from the queue even if it cannot be shown.
  QuickMessageStackItem item = std::move(quickMessageStack.front());
  quickMessageStack.erase(quickMessageStack.begin());
  const engine::Template* t = nullptr;
  if (item.styleIndex >= 0 && static_cast<size_t>(item.styleIndex) < quickMessageTemplates.size())
    t = quickMessageTemplates[static_cast<size_t>(item.styleIndex)].Get();
  if (!t) {
    // Kept in the queue it would hold back every later notice.
    engine::Log::Error("notice style {} has no template; notice \"{}\" dropped", item.styleIndex, item.contentText);
    return;
  }
  engine::GameObject* g = engine::Instantiate(*t, canvas);
  QuickMessagePopup* popup = g ? g->GetComponent<QuickMessagePopup>() : nullptr;
  if (!popup) {
    engine::Log::Error("notice template \"{}\" has no QuickMessagePopup", t->name());
    if (g) engine::Destroy(g);
    return;
  }
  currentQuickMessage = popup;
  popup->SetContent(item.contentText, item.contentImage);
  // Lets AddQuickMessage recognise the message while it is on screen, now that its queue entry is
  // gone.
  popup->serverMessage = item.serverMessage;
}

// Gives the first canvas, in the interface system's order, whose group is fully opaque. Message
// offers and notices use it to find the screen the player is looking at.
engine::Transform* GameManager::GetCanvasTransform() const {
  auto* ui = engine::ui::UiSystem::current();
  if (!ui) return nullptr;
  for (engine::ui::Canvas* canvas : ui->canvases()) {
    engine::GameObject* g = canvas->gameObject();
    // The on-screen joysticks sit on a canvas of their own, always visible; pop-ups never go there.
    if (g->name() == kJoystickCanvasName) continue;
    auto* group = g->GetComponent<engine::ui::CanvasGroup>();
    // The comparison is exact: a canvas halfway through a fade, at 0.5, is passed over, and so is
    // one without a group. During a fade the result can therefore be null, and waiting notices
    // hold until it ends.
    if (group && group->alpha() == 1.0f) return g->transform();
  }
  return nullptr;
}
