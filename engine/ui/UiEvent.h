#pragma once
// A widget's event (a click, a changed value): listeners added in code, and calls authored in data that name
// an object of the same document, a handler method (Component::RegisterHandler) and its argument.
//   "onClick": [{"target": "Canvas/Window", "method": "SelectTab", "int": 3}]
// With "passValue": true an authored call gets the event's own value instead (a slider's value as "float" and
// "int", a toggle's state as 1 or 0).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"

namespace engine::ui {

struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  float floatArgument = 0;
  int32_t intArgument = 0;
  std::string stringArgument;
  bool passValue = false;
  void Visit(FieldVisitor& v);
};

// Calls each authored call; `value` is the event's own value, or nothing for an event without one.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const MessageArg* value);

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Listeners added in code only; authored calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  std::vector<PersistentCall>& persistentCalls() { return calls_; }

  // Authored calls first, then the listeners, each in the order it was added.
  void Invoke(Args... args) {
    if constexpr (sizeof...(Args) == 1) {
      MessageArg value = ToArg(args...);
      InvokePersistentCalls(calls_, &value);
    } else {
      InvokePersistentCalls(calls_, nullptr);
    }
    // A copy: a listener may add or remove listeners.
    auto copy = listeners_;
    for (auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  template <class T>
  static MessageArg ToArg(const T& v) {
    MessageArg a;
    if constexpr (std::is_same_v<T, bool>) {
      a.intParameter = v ? 1 : 0;
      a.floatParameter = v ? 1.0f : 0.0f;
    } else if constexpr (std::is_arithmetic_v<T>) {
      a.floatParameter = static_cast<float>(v);
      a.intParameter = static_cast<int>(v);
    }
    return a;
  }
  std::vector<Entry> listeners_;
  std::vector<PersistentCall> calls_;
  int nextId_ = 0;
};

}  // namespace engine::ui
