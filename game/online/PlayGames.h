#pragma once
// The games service as the sign-in screens ask it: activate it, then ask for a sign-in. Without the
// service the answer is an internal error at once, so a screen shows its help instead of waiting.
#include <functional>

#include "engine/platform/SignIn.h"

namespace Ostrel::GooglePlay {

class PlayGames {
 public:
  // The engine's sign-in service, or nothing.
  static engine::SignIn* Service();
  static bool IsSignedIn();
  // `done` runs in a later frame with the answer.
  static void SignIn(std::function<void(engine::SignIn::Status)> done);
};

}  // namespace Ostrel::GooglePlay
