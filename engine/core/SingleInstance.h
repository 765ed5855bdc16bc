#pragma once
// A manager that exists once: it registers itself as `instance` in Awake; a later duplicate destroys its
// own object at once and never starts.
//
//   class GameManager : public engine::SingleInstance<GameManager> {
//     void Awake() override { if (!RegisterInstance()) return; ... }
//   };
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class SingleInstance : public Component {
 public:
  static T* instance() { return instance_; }
  ~SingleInstance() override {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

 protected:
  // True for the first instance. A duplicate is taken out of the frame at once (it is marked for
  // destruction, which keeps it from starting or updating) and removed at the end of the frame.
  bool RegisterInstance() {
    if (instance_ && instance_ != static_cast<T*>(this)) {
      Destroy(gameObject());
      return false;
    }
    instance_ = static_cast<T*>(this);
    return true;
  }
  void OnDestroy() override {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace engine
