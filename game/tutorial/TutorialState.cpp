/*
 * Turns the tutorial's state into a word in the stored settings and back again. Write stores the
 * word that Name gives, and Read hands the stored word to Parse, which looks for the state whose
 * Name equals it. The words thus stand in one place, and changing one there makes a word already
 * stored unreadable.
 */
#include "game/tutorial/TutorialState.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace Ostrel::tutorial {

std::string_view TutorialStateStore::Name(TutorialState state) {
  switch (state) {
    case TutorialState::Offered: return "Offered";
    case TutorialState::Declined: return "Declined";
    case TutorialState::Running: return "Running";
    case TutorialState::Finished: return "Finished";
  }
  // Reached only by a value outside the enumeration, such as one cast from a number.
  return "Offered";
}

// The match is exact, capitals included: "Running" is found, "running" gives nothing.
std::optional<TutorialState> TutorialStateStore::Parse(std::string_view text) {
  for (TutorialState s : {TutorialState::Offered, TutorialState::Declined, TutorialState::Running, TutorialState::Finished})
    if (Name(s) == text) return s;
  return std::nullopt;
}

TutorialState TutorialStateStore::Read(const engine::SettingsStore* store) {
  if (!store || !store->HasKey(kKey)) return TutorialState::Offered;
  std::string text = store->GetString(kKey);
  if (auto state = Parse(text)) return *state;
  engine::Log::Error("stored \"{}\" is \"{}\", which names no tutorial state; the tutorial is offered", kKey, text);
  return TutorialState::Offered;
}

bool TutorialStateStore::Write(engine::SettingsStore* store, TutorialState state) {
  if (!store) {
    engine::Log::Error("the tutorial's state \"{}\" is not stored: no stored settings", Name(state));
    return false;
  }
  store->SetString(kKey, Name(state));
  if (store->Save()) return true;
  engine::Log::Error("the tutorial's state \"{}\" could not be written to disk", Name(state));
  return false;
}

}  // namespace Ostrel::tutorial
