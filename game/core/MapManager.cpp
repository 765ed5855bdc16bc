/*
 * Keeps one fishing location in step with the hub and the player's profile by polling. Start
 * records the scene and its country in the hub; Update then runs four checks each frame, and each
 * corrects what differs from the wanted state. Their order matters for the tournament panel and
 * the licence gate, because the panel can exempt a player from the licence. FindGamePanel supplies
 * the parent for the tournament panel, the trip home and the tutorial question.
 */
#include "game/core/MapManager.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/WaterSurface.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StartScene.h"

using engine::Field;

namespace Ostrel::Scenes {

void MapManager::Visit(engine::FieldVisitor& v) {
  Field(v, "countryName", countryName);
  Field(v, "locationIndex", locationIndex);
  Field(v, "mapCanvassesGroup", mapCanvassesGroup);
  Field(v, "audioListener", audioListener);
  Field(v, "notActiveSceneMaskImage", notActiveSceneMaskImage);
}

void MapManager::Awake() { RegisterHandler("ShowMainMenu", [this] { ShowMainMenu(); }); }

void MapManager::Start() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  engine::SceneManager& scenes = engine::Scenes();
  hub->currentScene = scenes.GetActiveScene();
  const FishingCountry* country = hub->GetFishingCountryBySceneName(hub->currentScene.name());
  // The hub gets its own copy. A scene that belongs to no country stores a blank one, so the
  // previous location's country does not linger.
  hub->currentCountry = country ? *country : FishingCountry{};
}

void MapManager::Update() {
  UpdateHeadsUpDisplay();
  UpdateTournamentPanel();
  // Must follow the tournament step: the other way round, the first frame would find no panel yet
  // and could send home an unlicensed player who came for the tournament.
  UpdateLicenceGate();
  UpdateWaterReflection();
}

void MapManager::UpdateHeadsUpDisplay() {
  GameManager* hub = GameManager::Instance();
  bool screenOpen = hub && hub->IsScreenOpen();
  if (auto* input = engine::input::Input::Get(); input && input->GetKeyDown(engine::input::Key::Backspace))
    isHideUI = !isHideUI;
  for (auto& ref : mapCanvassesGroup) {
    engine::ui::CanvasGroup* group = ref.get();
    if (!group) continue;
    // Set only on a change: each setting asks the interface for a new layout.
    if (group->blocksRaycasts() != !screenOpen) group->SetBlocksRaycasts(!screenOpen);
    // The Backspace switch acts on the alpha alone; whether the groups take raycasts depends only
    // on an open screen.
    group->SetAlpha(screenOpen || isHideUI ? 0.0f : 1.0f);
  }
  if (auto* listener = audioListener.get()) listener->SetEnabled(!screenOpen);
  engine::ui::Image* mask = notActiveSceneMaskImage.get();
  if (!mask) return;
  if (screenOpen) {
    mask->SetColor({0, 0, 0, 1});
    return;
  }
  // The location fades in after a screen closes, by real time: the clock may just have restarted.
  float step = std::min(1.0f, engine::Time::unscaledDeltaTime());
  // Each frame removes a share of what is left: at 0.02 s per frame the alpha goes 1, 0.98,
  // 0.9604, so the fade slows as it nears zero. The cap matters after a long frame: 1.5 s would
  // otherwise turn an alpha of 1 into -0.5.
  engine::Color c = mask->color();
  mask->SetColor({c.r - c.r * step, c.g - c.g * step, c.b - c.b * step, c.a - c.a * step});
}

// The remembered panel is trusted only while it is active, in this scene and still carries the
// component. Otherwise all objects are scanned and the first match is kept; a failed scan stores
// nothing, so the next call scans again.
engine::Transform* MapManager::FindGamePanel() const {
  engine::Scene* mine = gameObject()->scene();
  if (engine::Transform* known = gamePanel_.get();
      known && known->gameObject()->activeInHierarchy() && known->gameObject()->scene() == mine &&
      known->gameObject()->GetComponentByTypeName("GamePanel"))
    return known;
  gamePanel_.reset();
  for (auto& g : engine::World::current().objects()) {
    if (!g || g->scene() != mine || !g->activeInHierarchy()) continue;
    if (g->GetComponentByTypeName("GamePanel")) {
      gamePanel_ = g->transform();
      return g->transform();
    }
  }
  return nullptr;
}

void MapManager::UpdateTournamentPanel() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  const ServerDataStructures::TournamentData& tournament = hub->currentTournament;
  if (engine::GameObject* panel = tournamentInGamePanel.get()) {
    if (tournament.IsNone()) {
      engine::Destroy(panel);
      // Cleared at once, so that the licence gate later in this same frame no longer counts the
      // panel.
      tournamentInGamePanel.reset();
    }
    // Leaving here whenever a panel existed keeps it to one panel at a time.
    return;
  }
  if (tournament.ID == 0) return;
  // A DAILY tournament shows its panel at every location, a QUICK one only at its own: with
  // LOCATION_INDEX 2 it shows nothing where locationIndex is 1.
  bool here = tournament.TYPE == "DAILY" || (tournament.TYPE == "QUICK" && tournament.COUNTRY_NAME == countryName &&
                                             tournament.LOCATION_INDEX == locationIndex);
  if (!here) return;
  // The template first: the game panel is looked for among all the objects.
  const engine::Template* t = hub->tournamentPanelTemplate.Get();
  if (!t) return;
  engine::Transform* gamePanel = FindGamePanel();
  // Nothing is recorded on this way out, so the next frame tries again.
  if (!gamePanel) return;
  tournamentInGamePanel = engine::Instantiate(*t, gamePanel);
}

void MapManager::UpdateLicenceGate() {
  if (isLocationLoading) return;
  GameManager* hub = GameManager::Instance();
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!hub || !records) return;
  // While the panel of a finished tournament is up, the player is not sent away.
  if (hub->tournamentDonePanel.get()) return;
  // The panel alone is not enough, since a DAILY one also appears elsewhere: the tournament's
  // country and index must both be this location's to stand in for a licence.
  if (tournamentInGamePanel.get() && hub->currentTournament.COUNTRY_NAME == countryName &&
      hub->currentTournament.LOCATION_INDEX == locationIndex)
    return;
  if (records->CheckLicence(countryName)) return;
  // Home is where the gate sends a player; sending home from home would load it again on every visit.
  if (gameObject()->scene() && gameObject()->scene()->name() == StartScene::kHomeLocationScene) return;
  engine::Log::Info("{} is in {}, and the player holds no licence for {}: going to the home location {}",
                    gameObject()->scene() ? gameObject()->scene()->name() : std::string("this location"), countryName,
                    countryName, StartScene::kHomeLocationScene);
  // Set before the load starts, because the gate runs every frame and would otherwise start
  // another load on the next one. Nothing in this class sets it back.
  isLocationLoading = true;
  StartCoroutine(hub->LoadLocationScene(StartScene::kHomeLocationScene, FindGamePanel()));
}

void MapManager::UpdateWaterReflection() {
  PlayerDataManager* records = PlayerDataManager::instance();
  std::shared_ptr<PlayerData> profile = records ? records->GetPlayerData() : nullptr;
  if (!profile) return;
  int quality = static_cast<int>(profile->graphicsQuality);
  if (quality == lastGraphicsQualityIndex) return;
  engine::render::WaterSurface* water = nullptr;
  // Other scenes can be loaded alongside this one, so only water belonging to this scene is taken.
  for (auto* w : engine::FindObjectsOfType<engine::render::WaterSurface>(true))
    if (w->gameObject()->scene() == gameObject()->scene()) {
      water = w;
      break;
    }
  if (water) {
    using Q = PlayerData::GraphicsQuality;
    auto q = static_cast<Q>(quality);
    // Low turns the reflection off, Medium reflects only the sky layer, and any other quality adds
    // the ReflectForWater objects.
    water->reflection = q != Q::Low;
    water->reflectionMask = q == Q::Medium ? engine::LayerMask::GetMask({"SkyLayer"})
                                           : engine::LayerMask::GetMask({"SkyLayer", "ReflectForWater"});
  }
  // Stored even when no water was found, which spares a location without water the search on every
  // frame.
  lastGraphicsQualityIndex = quality;
}

// With the tutorial's sandbox in place the menu does not open directly. The player is asked first,
// and MessageBox answers YES_EXIT_TUT_MENU by closing the tutorial and then loading the same menu
// scene.
void MapManager::ShowMainMenu() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  TutorialLink* tutorial = hub->GetTutorial();
  if (!tutorial || !tutorial->IsSandboxInPlace()) {
    hub->LoadScene("Main Scene");
    return;
  }
  engine::Transform* parent = FindGamePanel();
  if (!parent) parent = hub->GetCanvasTransform();
  hub->ShowMessageBoxWithOptions(GameText::GetTranslateText("Tutorial/CLOSE_TUTORIAL"), "YES_EXIT_TUT_MENU", "", parent);
}

}  // namespace Ostrel::Scenes
