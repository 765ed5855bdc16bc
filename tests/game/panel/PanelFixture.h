#pragma once
// The game core's headless engine and managers, for the panel's own widgets.
#include "engine/audio/AudioSystem.h"
#include "tests/game/core/GameCoreFixture.h"

namespace paneltest {

class PanelTest : public gamecoretest::GameCoreTest {
 protected:
  void SetUp() override {
    GameCoreTest::SetUp();
    // The records load the stored profile when they start.
    Frames(1);
    profile = records->GetPlayerData();
  }
  void Step(double seconds = 1.0 / 60.0) { env.Step(seconds); }
  void Frames(int n) { env.Frames(n); }
  engine::Engine& Engine() { return *env.engine; }
  static size_t VoicesPlaying() { return engine::audio::AudioSystem::Get()->backend().voiceCount(); }
};

}  // namespace paneltest
