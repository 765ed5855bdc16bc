#include "engine/platform/SignIn.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

DesktopSignIn::DesktopSignIn(Settings settings, MainThreadQueue& queue) : settings_(std::move(settings)), queue_(queue) {}

void DesktopSignIn::Authenticate(Callback done) {
  if (!activated_) Log::Warn("sign-in: authenticating before the games service was activated");
  Status outcome = settings_.outcome;
  // Decided now, delivered next frame, as a real service answers later.
  queue_.Post([this, outcome, done = std::move(done)] {
    if (outcome == Status::Success) authenticated_ = true;
    if (done) done(outcome);
  });
}

}  // namespace engine
