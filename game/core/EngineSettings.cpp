#include "game/core/EngineSettings.h"

#include "engine/core/Log.h"

void EngineSettings::SetQualityLevel(int level) {
  engine::Log::DevOnce("game.quality", "no graphics quality service: quality level " + std::to_string(level) + " not applied");
}

void EngineSettings::SetListenerVolume(float volume) {
  engine::Log::DevOnce("game.volume", "no audio listener: volume " + std::to_string(volume) + " not applied");
}

void EngineSettings::KeepScreenAwake() { engine::Log::DevOnce("game.awake", "no device service: screen sleep stays on"); }

void EngineSettings::Vibrate() { engine::Log::DevOnce("game.vibrate", "no device service: no vibration"); }
