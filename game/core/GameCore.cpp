#include "game/core/GameCore.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/FishShowList.h"
#include "game/core/GameManager.h"
#include "game/core/MessageBox.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/QuickMessagePopup.h"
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
}

}  // namespace game::core
