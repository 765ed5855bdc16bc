#pragma once
// Every component type of the game, registered by name once, before any scene or template is read. The
// executable and the tests that read the game's data call this one list.
namespace app {
void RegisterAllComponents();
}  // namespace app
