/*
 * Wraps the engine's sign-in service, which may be absent; IsSignedIn then answers false.
 */
#include "game/online/PlayGames.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"

namespace Ostrel::GooglePlay {

engine::SignIn* PlayGames::Service() {
  return engine::Service<engine::SignIn>();
}

bool PlayGames::IsSignedIn() {
  engine::SignIn* signIn = Service();
  return signIn && signIn->isAuthenticated();
}

void PlayGames::SignIn(std::function<void(engine::SignIn::Status)> done) {
  engine::SignIn* signIn = Service();
  if (!signIn) {
    engine::Log::Error("no sign-in service: Google Play Games sign-in is not available");
    // The callback runs inside this call here, so a caller must be ready for its answer before
    // SignIn returns.
    if (done) done(engine::SignIn::Status::InternalError);
    return;
  }
  signIn->Activate();
  signIn->Authenticate(std::move(done));
}

}  // namespace Ostrel::GooglePlay
