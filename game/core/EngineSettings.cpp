/*
 * Hands a few settings and device requests from the game's rules to the renderer, the audio system
 * and the device. Each call looks its service up again and keeps nothing, so a service that
 * appears later serves the next call, but a value sent while it was absent is not replayed.
 */
#include "game/core/EngineSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineAccess.h"
#include "engine/render/Renderer.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

void EngineSettings::SetQualityLevel(int level) {
  if (auto* renderer = engine::render::Renderer::Get()) renderer->SetQuality(level);
  else engine::Log::DevOnce("game.quality", "no renderer: quality level " + std::to_string(level) + " not applied");
}

void EngineSettings::SetListenerVolume(float volume) {
  if (auto* audio = engine::audio::AudioSystem::Get()) audio->SetListenerVolume(volume);
  else engine::Log::DevOnce("game.volume", "no audio: volume " + std::to_string(volume) + " not applied");
}

namespace {
// May be null, so both callers test the result before using it.
engine::Device* TheDevice() {
  return engine::Service<engine::Device>();
}
}  // namespace

void EngineSettings::KeepScreenAwake() {
  if (auto* device = TheDevice()) device->SetKeepScreenAwake(true);
  else engine::Log::DevOnce("game.awake", "no device service: screen sleep stays on");
}

void EngineSettings::Vibrate() {
  if (auto* device = TheDevice()) device->Vibrate();
  else engine::Log::DevOnce("game.vibrate", "no device service: no vibration");
}
