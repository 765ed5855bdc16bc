/*
 * Parses JSON documents into trees of TemplateNode and builds live objects from them.
 * TemplateLibrary finds, parses and caches templates, and Parse accepts a document only after a
 * strict trial build in a scratch scene. TemplateBuilder works in two passes, first creating
 * objects and components, then filling fields and references, and the Instantiate functions call
 * FinishConstruction once that is over. Copying a live object takes the same road: Snapshot writes
 * it into a temporary document, which is then built like a loaded one.
 */
#include "engine/core/Template.h"

#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

// Builds object trees from documents. Objects are made "under construction": no lifecycle call runs until
// the whole tree exists and every field and reference is set.
class TemplateBuilder {
 public:
  TemplateBuilder(bool strict, std::vector<std::string>* errors) : strict_(strict), errors_(errors) {}

  std::vector<GameObject*> Build(const Template& t, Transform* parent, Scene* scene) {
    file_ = t.file();
    // The builder keeps pointers into the template, here and in pending_, so the template must
    // stay alive and unchanged until Build returns.
    outside_ = &t.outside_;
    for (auto& n : t.roots()) {
      if (GameObject* g = BuildNode(n, parent, scene, n.name)) roots_.push_back(g);
    }
    // Fields wait until every root is built, so a reference may point to an object that comes
    // later in the document.
    ApplyFields();
    return roots_;
  }

 private:
  GameObject* BuildNode(const TemplateNode& n, Transform* parent, Scene* scene, const std::string& path) {
    auto& world = World::current();
    GameObject* g = nullptr;
    if (n.nested) {
      // An instance of another template resolves its own references inside itself.
      TemplateBuilder inner(strict_, errors_);
      auto built = inner.Build(*n.nested, parent, scene);
      if (built.empty()) return nullptr;
      g = built.front();
      // The rename comes after the inner build has resolved its references, so paths inside the
      // nested template still start with the name its own file gives the root. A node without a
      // name keeps that name.
      if (!n.name.empty()) g->name_ = n.name;
    } else {
      g = world.CreateObject(n.name, scene, /*constructing=*/true);
      if (parent) g->transform()->SetParent(parent, false);
    }
    // Only values the node states are written. For a nested template this makes them overrides: a
    // node that gives just a position keeps the template's rotation and scale.
    if (n.tag) g->tag_ = *n.tag;
    if (n.layer) g->layer_ = *n.layer;
    if (n.active) g->activeSelf_ = *n.active;
    Transform* t = g->transform();
    if (n.position) t->localPosition_ = *n.position;
    if (n.rotation) t->localRotation_ = Quaternion::Euler(*n.rotation);
    if (n.scale) t->localScale_ = *n.scale;
    // The local values above are written directly into the transform, so its world state has to be
    // invalidated by hand.
    t->InvalidateWorld();
    for (auto& c : n.components) {
      Component* raw = g->AddComponent(c.type->make(), c.type->callbacks);
      // The component has only its default values so far; ApplyFields fills it in later from the
      // node's data. The path serves error messages alone.
      pending_.push_back({raw, &c, path});
    }
    for (auto& child : n.children) BuildNode(child, t, scene, path + "/" + child.name);
    return g;
  }

  // A copy's reference to an object outside the copied tree, while that object lives.
  GameObject* ResolveOutside(size_t index) const {
    if (!outside_ || index >= outside_->size()) return nullptr;
    Object* o = Engine::Get().objects().Get((*outside_)[index]);
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    // A reference to a component comes back as the object that holds it, because both resolvers
    // deal in objects.
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
  }

  GameObject* Resolve(std::string_view path) const {
    // The first part must name a root and the rest is searched below it: "Ship/Gun/Muzzle" gives
    // "Ship" and "Gun/Muzzle". If several roots share the name, the search goes on until one of
    // them has the rest.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : roots_) {
      if (r->name() != first) continue;
      if (Transform* t = r->transform()->Find(rest)) return t->gameObject();
    }
    return nullptr;
  }

  void ApplyFields() {
    for (auto& p : pending_) {
      JsonReadVisitor::Options o;
      o.strict = strict_;
      o.errors = errors_;
      o.context = file_ + ": object \"" + p.path + "\": component " + p.data->type->name;
      o.resolveRef = [this](std::string_view path) { return Resolve(path); };
      // Only documents made by Snapshot carry outside ids; for parsed files the list is empty and
      // the resolver stays unset.
      if (outside_ && !outside_->empty()) o.resolveOutside = [this](size_t index) { return ResolveOutside(index); };
      JsonReadVisitor r(p.data->fields, std::move(o));
      p.component->Visit(r);
      r.CheckUnknownMembers();
      // ParseNode leaves this flag at its default, while Snapshot sets it from the original, so a
      // copy of a disabled component is disabled too.
      if (!p.data->enabled) p.component->SetEnabled(false);
    }
  }

  struct Pending {
    Component* component;
    const TemplateNode::ComponentData* data;
    std::string path;
  };
  bool strict_;
  std::vector<std::string>* errors_;
  std::string file_;
  const std::vector<ObjectId>* outside_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<GameObject*> roots_;
};

// ---------------------------------------------------------------------------------------------------------

void TemplateLibrary::Scan(const std::string& templatesDir) {
  files_.clear();
  std::error_code ec;
  if (!fs::is_directory(templatesDir, ec)) return;
  for (auto it = fs::recursive_directory_iterator(templatesDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The name is the path below the scanned folder without its extension, with forward slashes on
    // every platform: enemies/Orc.json becomes "enemies/Orc". Files with the same name in
    // different folders therefore do not clash.
    std::string rel = fs::relative(it->path(), templatesDir).replace_extension().generic_string();
    files_[rel] = it->path().string();
  }
}

std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : files_) out.push_back(n);
  return out;
}

const Template* TemplateLibrary::Get(std::string_view name, std::vector<std::string>* errors) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  auto f = files_.find(name);
  if (f == files_.end()) {
    std::string line = "no template named \"" + std::string(name) + "\"";
    Log::Error("{}", line);
    if (errors) errors->push_back(line);
    return nullptr;
  }
  // loading_ is the chain of templates now being parsed. If A nests B and B nests A, parsing B
  // asks for A again, finds it in the chain and fails instead of recursing without end.
  for (auto& l : loading_)
    if (l == name) {
      std::string line = "template \"" + std::string(name) + "\" contains itself";
      Log::Error("{}", line);
      if (errors) errors->push_back(line);
      return nullptr;
    }
  loading_.emplace_back(name);
  // A separate list keeps the caller's earlier errors from being logged again; this load's own
  // errors are appended to the caller's list afterwards.
  std::vector<std::string> own;
  auto t = LoadFile(f->second, false, own);
  loading_.pop_back();
  if (!t) {
    for (auto& e : own) Log::Error("{}", e);
    if (errors) errors->insert(errors->end(), own.begin(), own.end());
    // Nothing is cached for a failed load, so the next request reads the file again.
    return nullptr;
  }
  // A template file holds no name of its own, so Parse leaves it unset and the registered name is
  // used.
  t->name_ = std::string(name);
  auto* raw = t.get();
  loaded_.emplace(std::string(name), std::move(t));
  return raw;
}

std::unique_ptr<Template> TemplateLibrary::LoadFile(const std::string& path, bool scene, std::vector<std::string>& errors) {
  FileRead read = ReadWholeFile(path);
  if (!read.ok()) {
    errors.push_back(read.error);
    return nullptr;
  }
  return Parse(read.bytes, path, scene, errors);
}

namespace {
std::optional<Vector3> ReadVec3(const Json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  for (auto& e : j)
    if (!e.is_number()) return std::nullopt;
  return Vector3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
}  // namespace

bool TemplateLibrary::ParseNode(const Json& j, const std::string& file, const std::string& parentPath, TemplateNode& node,
                                std::vector<std::string>& errors) {
  // Success means that the shared error list has not grown. Parsing goes on after most errors, so
  // one load can report many mistakes at once.
  size_t before = errors.size();
  if (!j.is_object()) {
    errors.push_back(file + ": object under \"" + parentPath + "\" is not a JSON object");
    return false;
  }
  if (auto it = j.find("name"); it != j.end() && it->is_string()) node.name = it->get<std::string>();
  else if (!j.contains("template")) errors.push_back(file + ": object under \"" + parentPath + "\" has no \"name\"");
  std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  auto err = [&](const std::string& what) { errors.push_back(file + ": object \"" + path + "\": " + what); };
  for (auto& [key, value] : j.items()) {
    if (key == "name") continue;
    if (key == "tag") {
      if (value.is_string()) node.tag = value.get<std::string>();
      else err("field \"tag\": expected a text");
    } else if (key == "layer") {
      // Stays at -1 for a value that is neither text nor an integer, so the range check below
      // reports wrong types as well. Valid layers are 0 to 31.
      int layer = -1;
      if (value.is_string()) layer = Engine::Get().layers().Index(value.get<std::string>());
      else if (value.is_number_integer()) layer = value.get<int>();
      if (layer < 0 || layer > 31) err("field \"layer\": no layer " + value.dump());
      else node.layer = layer;
    } else if (key == "active") {
      if (value.is_boolean()) node.active = value.get<bool>();
      else err("field \"active\": expected true or false");
    } else if (key == "position" || key == "rotation" || key == "scale") {
      auto v = ReadVec3(value);
      if (!v) err("field \"" + key + "\": expected [x, y, z]");
      else if (key == "position") node.position = v;
      else if (key == "rotation") node.rotation = v;
      else node.scale = v;
    } else if (key == "template") {
      if (!value.is_string()) {
        err("field \"template\": expected a template name");
        continue;
      }
      // This can load and parse another file before it returns, with that file's errors added to
      // the same list.
      node.nested = Get(value.get<std::string>(), &errors);
      if (!node.nested) err("field \"template\": template \"" + value.get<std::string>() + "\" cannot be used");
    } else if (key == "components") {
      if (!value.is_array()) {
        err("field \"components\": expected an array");
        continue;
      }
      for (auto& c : value) {
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          err("a component without a \"type\"");
          continue;
        }
        const ComponentType* ct = ComponentRegistry::Global().Find(type->get<std::string>());
        if (!ct) {
          err("unknown component type \"" + type->get<std::string>() + "\"");
          continue;
        }
        Json fields = c;
        // What remains is the component's own data for Visit to read; "type" would otherwise sit
        // among the members that CheckUnknownMembers looks over.
        fields.erase("type");
        node.components.push_back({ct, std::move(fields)});
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        err("field \"children\": expected an array");
        continue;
      }
      for (auto& ch : value) {
        TemplateNode child;
        // The result can be ignored because the child's errors go into the same list, which makes
        // this node fail as well.
        ParseNode(ch, file, path, child, errors);
        node.children.push_back(std::move(child));
      }
    } else {
      err("unknown field \"" + key + "\"");
    }
  }
  return errors.size() == before;
}

std::unique_ptr<Template> TemplateLibrary::Parse(std::string_view text, const std::string& file, bool scene,
                                                 std::vector<std::string>& errors) {
  size_t before = errors.size();
  auto j = ParseJson(text);
  if (!j || !j->is_object()) {
    errors.push_back(file + ": not a JSON object");
    return nullptr;
  }
  auto t = std::make_unique<Template>();
  t->file_ = file;
  t->isScene_ = scene;
  // A scene file names itself and holds an array of objects; a template file holds exactly one,
  // which is why a nested build can take the front root.
  if (scene) {
    auto name = j->find("scene");
    auto objects = j->find("objects");
    if (name == j->end() || !name->is_string()) errors.push_back(file + ": no \"scene\" name");
    else t->name_ = name->get<std::string>();
    if (objects == j->end() || !objects->is_array()) {
      errors.push_back(file + ": no \"objects\" array");
    } else {
      for (auto& o : *objects) {
        TemplateNode n;
        ParseNode(o, file, "", n, errors);
        t->roots_.push_back(std::move(n));
      }
    }
    for (auto& [key, _] : j->items())
      if (key != "scene" && key != "objects") errors.push_back(file + ": unknown field \"" + key + "\"");
  } else {
    auto object = j->find("object");
    if (object == j->end()) {
      errors.push_back(file + ": no \"object\"");
    } else {
      TemplateNode n;
      ParseNode(*object, file, "", n, errors);
      t->roots_.push_back(std::move(n));
    }
    for (auto& [key, _] : j->items())
      if (key != "object") errors.push_back(file + ": unknown field \"" + key + "\"");
  }
  if (errors.size() != before) return nullptr;
  // Component fields and references were not examined during parsing. A strict build reads them
  // through each component's Visit, and its errors reject the document.
  if (!BuildForCheck(*t, errors)) return nullptr;
  return t;
}

// ---------------------------------------------------------------------------------------------------------

bool BuildForCheck(const Template& t, std::vector<std::string>& errors) {
  size_t before = errors.size();
  auto& world = World::current();
  // The trial objects never reach FinishConstruction, so their lifecycle does not start. Going
  // straight to the world also keeps the SceneManager callbacks silent.
  Scene* scratch = world.CreateScene("(check)");
  TemplateBuilder b(/*strict=*/true, &errors);
  b.Build(t, nullptr, scratch);
  world.UnloadScene(scratch);
  return errors.size() == before;
}

namespace {
Scene* SceneFor(Transform* parent) {
  if (parent && parent->gameObject()) return parent->gameObject()->scene();
  return nullptr;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
  // Problems are not collected here, because documents from the library already passed the strict
  // build when they were loaded.
  TemplateBuilder b(false, nullptr);
  auto roots = b.Build(t, parent, SceneFor(parent));
  if (roots.empty()) return nullptr;
  for (GameObject* g : roots) World::current().FinishConstruction(g);
  return roots.front();
}

GameObject* Instantiate(const Template& t, Transform* parent, Vector3 position, Quaternion rotation) {
  TemplateBuilder b(false, nullptr);
  auto roots = b.Build(t, parent, SceneFor(parent));
  if (roots.empty()) return nullptr;
  // The pose is set before FinishConstruction, so the first lifecycle calls already see the object
  // in its final place.
  roots.front()->transform()->SetPositionAndRotation(position, rotation);
  for (GameObject* g : roots) World::current().FinishConstruction(g);
  return roots.front();
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
  const Template* t = Engine::Get().templates().Get(templateName);
  return t ? Instantiate(*t, parent) : nullptr;
}

std::vector<GameObject*> InstantiateRoots(const Template& t, Scene* scene) {
  TemplateBuilder b(false, nullptr);
  auto roots = b.Build(t, nullptr, scene);
  // The whole document is built before the first root is finished, so references between roots are
  // set by the time any of them starts.
  for (GameObject* g : roots) World::current().FinishConstruction(g);
  return roots;
}

namespace {
// Copies a live tree into a document; references inside it become paths, others indices into `outside`.
void Snapshot(GameObject* g, GameObject* top, TemplateNode& node, std::vector<ObjectId>& outside) {
  node.name = g->name();
  node.tag = g->tag();
  node.layer = g->layer();
  node.active = g->activeSelf();
  node.position = g->transform()->localPosition();
  node.rotation = g->transform()->localEulerAngles();
  node.scale = g->transform()->localScale();
  auto writeRef = [top, &outside](ObjectRefField& f) -> OrderedJson {
    GameObject* target = f.currentObject();
    if (!target) return nullptr;
    if (target->transform()->IsChildOf(top->transform())) {
      std::string p = target->name();
      // The path runs from the target up to and including top, the form Resolve expects. For a
      // Muzzle under Gun under the copied Ship, p grows from "Muzzle" to "Gun/Muzzle" to
      // "Ship/Gun/Muzzle" and stops at Ship's parent.
      for (Transform* t = target->transform()->parent(); t && t != top->transform()->parent(); t = t->parent())
        p = t->gameObject()->name() + "/" + p;
      return p;
    }
    Object* o = f.currentComponent() ? static_cast<Object*>(f.currentComponent()) : target;
    outside.push_back(o->id());
    // A number marks an outside reference and a text marks a path. The first outside object gets
    // 0, the index ResolveOutside later uses.
    return outside.size() - 1;
  };
  for (auto& c : g->components()) {
    // The transform is already covered by position, rotation and scale above, and each new object
    // comes with its own.
    if (dynamic_cast<Transform*>(c.get()) || c->isDestroying()) continue;
    const ComponentType* type = ComponentRegistry::Global().Find(c->typeName());
    if (!type) {
      Log::Warn("copy of \"{}\" leaves out component \"{}\", which is not registered", g->name(), c->typeName());
      continue;
    }
    JsonDomWriter w(writeRef);
    c->Visit(w);
    node.components.push_back({type, w.result(), c->enabled()});
  }
  for (Transform* ch : g->transform()->children()) {
    node.children.emplace_back();
    // The reference to the new child stays valid during the recursion, which adds only to that
    // child's own list.
    Snapshot(ch->gameObject(), top, node.children.back(), outside);
  }
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  Template t;
  t.file_ = "(copy of " + original->name() + ")";
  t.roots_.emplace_back();
  Snapshot(original, original, t.roots_.back(), t.outside_);
  TemplateBuilder b(false, nullptr);
  Scene* scene = parent ? SceneFor(parent) : original->scene();
  auto roots = b.Build(t, parent, scene);
  if (roots.empty()) return nullptr;
  GameObject* copy = roots.front();
  // The snapshot holds local values, which lose their meaning without the old parent. An original
  // at local x 2 under an unrotated, unscaled parent at x 10 would land at 2 instead of 12. With a
  // new parent given, the local values are kept.
  if (!parent) copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  World::current().FinishConstruction(copy);
  return copy;
}

const Template* TemplateRef::Get() const {
  // An empty name means no template was chosen, so it returns quietly instead of logging an
  // unknown name.
  if (name.empty()) return nullptr;
  return Engine::Get().templates().Get(name);
}

void Field(FieldVisitor& v, FieldKey k, TemplateRef& ref) { v.Value(k, ref.name); }

}  // namespace engine
