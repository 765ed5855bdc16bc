/*
 * TestEngine sets up an engine with a fixed default seed, and Step and Frames then run it for
 * frames of a chosen length.
 */
#pragma once
// A headless engine on a manual clock for tests, with a fixture data folder.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace enginetest {

inline std::string FixtureData() { return std::string(FISHING_SOURCE_DIR) + "/tests/fixtures/data"; }

struct TestEngine {
  // The engine is given this clock's address. Declared first, the clock is destroyed after the
  // engine; moving a TestEngine would leave the engine pointing at the old clock.
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  explicit TestEngine(std::string dataDir = FixtureData(), uint64_t seed = 1) {
    engine::Log::SetQuiet(true);
    engine::EngineConfig c;
    c.dataDir = std::move(dataDir);
    c.seed = seed;
    c.clock = &clock;
    engine = std::make_unique<engine::Engine>(c);
  }
  engine::Engine* operator->() { return engine.get(); }
  void Step(double seconds = 1.0 / 60.0) { engine->Step(seconds); }
  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Step(seconds);
  }
};

}  // namespace enginetest
