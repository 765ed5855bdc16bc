#pragma once
// The online services' component types, registered by name so that templates and scenes can carry them,
// and the game server's connection as an engine service.
namespace engine {
class Engine;
}

namespace game::online {
void RegisterComponents();
// The socket client for the deployment's server address, with its reconnection and trusted certificate;
// nothing (the game plays offline) when no address is set.
void InstallServerConnection(engine::Engine& engine);
}  // namespace game::online
