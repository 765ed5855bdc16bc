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
  r.Register<GameManager>("GameManager");
  r.Register<StoreManager>("StoreManager");
  r.Register<PlayerDataManager>("PlayerDataManager");
  r.Register<MessageBox>("MessageBox");
  r.Register<QuickMessagePopup>("QuickMessagePopup");
  r.Register<WaterSplash>("WaterSplash");
  r.Register<FishShowList>("FishShowList");
  r.Register<FishItemShow>("FishItemShow");
  r.Register<StartScene>("StartScene");
  r.Register<LoadingLocationScenePanel>("LoadingLocationScenePanel");
  r.Register<MainScene>("MainScene");
  r.Register<AddectiveSceneCanvas>("AddectiveSceneCanvas");
  r.Register<Ostrel::Scenes::MapManager>("MapManager");
  r.Register<LocationGround>("LocationGround");
  r.Register<GroundScatter>("GroundScatter");
  r.Register<StandOnGround>("StandOnGround");
  r.Register<LocalizedText>("LocalizedText");
}

}  // namespace game::core
