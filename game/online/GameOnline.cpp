#include "game/online/GameOnline.h"

#include "engine/core/ComponentRegistry.h"
#include "game/online/GPGSLoginButtonSettings.h"
#include "game/online/GPGSLoginPanel.h"
#include "game/online/GPGSManager.h"

namespace game::online {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::GooglePlay::GPGSManager>();
  r.Register<Ostrel::GooglePlay::GPGSLoginPanel>();
  r.Register<Ostrel::GooglePlay::GPGSLoginButtonSettings>();
}

}  // namespace game::online
