/*
 * Opens, shows, hides and closes a panel by driving its object's animator. Open makes the object
 * from a template and makes sure it carries a Panel; Start then shows it if so set. Show and Hide
 * set opposite parameters, and Close ends either in a trigger or in destroying the object
 * directly. The closing flag is shared by them all: once it is set, Show, Hide and a second Close
 * do nothing.
 */
#include "engine/ui/Panel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Panel::Visit(FieldVisitor& v) {
  Field(v, "showOnStart", showOnStart);
  Field(v, "destroyEvent", destroyEvent_);
}

void Panel::Awake() {
  // Ties the animation event to the destruction of the object, so the closing animation decides
  // when the panel goes.
  RegisterHandler(destroyEvent_, [this] { engine::Destroy(gameObject()); });
}

void Panel::Start() {
  if (showOnStart && !closing_) Show();
}

void Panel::OnDestroy() { onDestroyed.Invoke(); }

Panel* Panel::Open(std::string_view templateName, Transform* parent) {
  const Template* t = Engine::Get().templates().Get(templateName);
  if (!t) return nullptr;
  if (!parent) {
    Canvas* c = UiSystem::current() ? UiSystem::current()->ActiveCanvas() : nullptr;
    if (!c) {
      Log::Error("panel \"{}\" has no canvas to open on", templateName);
      return nullptr;
    }
    parent = c->transform();
  }
  GameObject* g = Instantiate(*t, parent);
  if (!g) return nullptr;
  Panel* p = g->GetComponent<Panel>();
  // A panel added here has the default fields, so it shows itself on start.
  return p ? p : g->AddComponent<Panel>();
}

anim::Animator* Panel::animator() const { return gameObject()->GetComponent<anim::Animator>(); }

bool Panel::Has(std::string_view parameter) const {
  anim::Animator* a = animator();
  return a && a->HasParameter(parameter);
}

void Panel::Show() {
  if (closing_) return;
  shown_ = true;
  anim::Animator* a = animator();
  if (!a) return;
  // A hide asked for earlier and not yet taken must not undo this show.
  if (Has("Hide")) a->ResetTrigger("Hide");
  if (Has("Show")) a->SetTrigger("Show");
  if (Has("isShow")) a->SetBool("isShow", true);
  if (Has("isHide")) a->SetBool("isHide", false);
}

void Panel::Hide() {
  if (closing_) return;
  shown_ = false;
  anim::Animator* a = animator();
  if (!a) return;
  if (Has("Show")) a->ResetTrigger("Show");
  if (Has("Hide")) a->SetTrigger("Hide");
  if (Has("isShow")) a->SetBool("isShow", false);
  if (Has("isHide")) a->SetBool("isHide", true);
}

void Panel::Close() {
  if (closing_) return;
  closing_ = true;
  shown_ = false;
  // Has is true only with an animator present, so the dereference after it is reached only then.
  // With the animator off, the trigger's animation could not deliver the destroy event, so the
  // object is destroyed here instead.
  if (!Has("Close") || !animator()->isActiveAndEnabled()) {
    engine::Destroy(gameObject());
    return;
  }
  animator()->SetTrigger("Close");
}

}  // namespace engine::ui
