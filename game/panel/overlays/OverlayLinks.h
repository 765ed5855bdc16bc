#pragma once
// What the accessory overlays ask of the tutorial, which comes later: its gate on the rod places' arrows,
// asked while a tutorial is registered with the hub; true means blocked.
class RodSupportTutorialGates {
 public:
  virtual ~RodSupportTutorialGates() = default;
  virtual bool CheckIsBlockedRodSupportAction() const = 0;
};
