/*
 * Registers the core's component types in the process-wide registry through a single function,
 * RegisterComponents. It has to run before a template or scene that carries one of these types is
 * built, since the types are looked up there by name.
 */
#include "game/core/GameCore.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/FishShowList.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/LocalizedText.h"
#include "game/core/LocationGround.h"
#include "game/core/MainScene.h"
#include "game/core/MapManager.h"
#include "game/core/MessageBox.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/QuickMessagePopup.h"
#include "game/core/StartScene.h"
#include "game/core/StoreManager.h"
#include "game/core/WaterSplash.h"

namespace game::core {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<GameManager>();
  r.Register<StoreManager>();
  r.Register<PlayerDataManager>();
  r.Register<MessageBox>();
  r.Register<QuickMessagePopup>();
  r.Register<WaterSplash>();
  r.Register<FishShowList>();
  r.Register<FishItemShow>();
  r.Register<StartScene>();
  r.Register<LoadingLocationScenePanel>();
  r.Register<MainScene>();
  r.Register<AddectiveSceneCanvas>();
  // Qualified because the type lives in Ostrel::Scenes; the other types listed here are found by
  // plain lookup from game::core outwards.
  r.Register<Ostrel::Scenes::MapManager>();
  r.Register<LocationGround>();
  r.Register<GroundScatter>();
  r.Register<StandOnGround>();
  r.Register<LocalizedText>();
}

}  // namespace game::core
