#include "game/online/GameOnline.h"

#include "engine/core/ComponentRegistry.h"
#include "game/online/Admob.h"
#include "game/online/AdmobViewAdPanel.h"
#include "game/online/GPGSLoginButtonSettings.h"
#include "game/online/GPGSLoginPanel.h"
#include "game/online/GPGSManager.h"
#include "game/online/RewardButton.h"

namespace game::online {

void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::GooglePlay::GPGSManager>();
  r.Register<Ostrel::GooglePlay::GPGSLoginPanel>();
  r.Register<Ostrel::GooglePlay::GPGSLoginButtonSettings>();
  r.Register<Ostrel::Admob::Admob>();
  r.Register<Ostrel::Admob::ViewAdPanel>();
  r.Register<Ostrel::Admob::RewardButton>();
}

}  // namespace game::online
