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
    // By the time this runs the derived part is gone, so compare the base address, never cast to T.
    if (owner_ == this) Forget();
  }

 protected:
  // True for the first instance. A duplicate is taken out of the frame at once (it is marked for
  // destruction, which keeps it from starting or updating) and removed at the end of the frame.
  bool RegisterInstance() {
    if (owner_ && owner_ != this) {
      Destroy(gameObject());
      return false;
    }
    owner_ = this;
    instance_ = static_cast<T*>(this);
    return true;
  }
  void OnDestroy() override {
    if (owner_ == this) Forget();
  }

 private:
  static void Forget() {
    owner_ = nullptr;
    instance_ = nullptr;
  }
  static inline T* instance_ = nullptr;
  static inline const SingleInstance* owner_ = nullptr;
};

}  // namespace engine
