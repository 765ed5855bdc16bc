#pragma once
// The few engine settings and device calls the game's rules make, through the engine's services. While a
// service is absent (a build without it) the call is logged once and does nothing.
#include <string>
#include <string_view>

class EngineSettings {
 public:
  static void SetQualityLevel(int level);
  static void SetListenerVolume(float volume);
  static void KeepScreenAwake();
  static void Vibrate();
};
