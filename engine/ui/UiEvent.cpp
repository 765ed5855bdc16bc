/*
 * Reads and writes the calls authored on an event and dispatches them in list order to handlers on
 * their target objects. A call that cannot be delivered is logged, and the ones after it still
 * run.
 */
#include "engine/ui/UiEvent.h"

#include "engine/anim/HandlerCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

void PersistentCall::Visit(FieldVisitor& v) {
  Field(v, "target", target);
  Field(v, "method", method);
  Field(v, "float", floatArgument);
  Field(v, "int", intArgument);
  Field(v, "string", stringArgument);
  Field(v, "passValue", passValue);
}

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const MessageArg* value) {
  if (calls.empty()) return;
  // A copy: a call may rebuild the widget that holds the list.
  auto list = calls;
  for (const PersistentCall& c : list) {
    GameObject* target = c.target.get();
    if (!target || c.method.empty()) {
      Log::DevOnce("ui-call-target:" + c.method, "an interface event call to \"" + c.method + "\" has no target");
      continue;
    }
    // The event's own value is used only if the call asks for it and the event has one; otherwise
    // the authored arguments are sent.
    MessageArg arg = c.passValue && value ? *value : MessageArg{c.floatArgument, c.intArgument, c.stringArgument};
    if (anim::CallHandlers(target, c.method, arg) == 0)
      Log::DevOnce("ui-call:" + target->name() + ":" + c.method,
                   "no component of \"" + target->path() + "\" handles \"" + c.method + "\"");
  }
}

}  // namespace engine::ui
