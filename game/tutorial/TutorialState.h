#pragma once
// Where the player stands with the tutorial, kept in the stored settings under its own key so that it
// survives restarts. It is written only outside the sandbox: when the start question is shown, when the
// tutorial starts (with the full save of the real records), and when it is closed.
#include <optional>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace Ostrel::tutorial {

enum class TutorialState {
  Offered,   // the start question was shown and not answered yet: asked again
  Declined,  // answered no, or closed before the last lesson: not asked again
  Running,   // the game stopped during the tutorial: the stored records are those saved at its start
  Finished,  // all forty lessons done: not asked again
};

struct TutorialStateStore {
  static constexpr std::string_view kKey = "TutorialState";
  static std::string_view Name(TutorialState state);
  static std::optional<TutorialState> Parse(std::string_view text);
  // A new player (no key) and a text that names no state (logged) count as offered.
  static TutorialState Read(const engine::SettingsStore* store);
  // Written and put to disk at once; false (logged) when the store could not write.
  static bool Write(engine::SettingsStore* store, TutorialState state);
  // The tutorial is asked again at a location's start.
  static bool IsOffered(TutorialState state) { return state == TutorialState::Offered || state == TutorialState::Running; }
};

}  // namespace Ostrel::tutorial
