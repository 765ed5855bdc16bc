#pragma once
// The location's game panel as a boat reaches it: the boat the angler begins the location in becomes the
// panel's current boat, which the angler then steers through the panel. The game panel implements it; a
// boat finds the first active component that does.
namespace engine {
class Component;
}

namespace Ostrel::boats {

class BoatHost {
 public:
  virtual ~BoatHost() = default;
  // `boat` is an Ostrel::boats::Boat.
  virtual void SetCurrentBoat(engine::Component* boat) = 0;
};

}  // namespace Ostrel::boats
