#pragma once
// Templates (reusable object trees) and scene documents read from JSON under data/.
//
// A template file holds {"object": NODE}; a scene file holds {"scene": "Name", "objects": [NODE, ...]}.
// NODE: {"name", "tag", "layer" (name or index), "active", "position", "rotation" (Euler degrees), "scale",
//        "template" (make this node from another template), "components": [{"type": "Name", fields...}],
//        "children": [NODE, ...]}
// A reference field holds the path of an object of the same document, from a root: "Canvas/Panel/Button".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Template;

struct TemplateNode {
  std::string name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vector3> position, rotation, scale;
  const Template* nested = nullptr;  // "template": the node is an instance of another template
  struct ComponentData {
    const ComponentType* type;
    Json fields;
    bool enabled = true;  // a copy keeps a disabled component disabled
  };
  std::vector<ComponentData> components;
  std::vector<TemplateNode> children;
};

class Template {
 public:
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const std::vector<TemplateNode>& roots() const { return roots_; }
  bool isScene() const { return isScene_; }

 private:
  friend class TemplateLibrary;
  friend class TemplateBuilder;
  friend GameObject* Instantiate(GameObject* original, Transform* parent);
  std::string name_, file_;
  bool isScene_ = false;
  std::vector<TemplateNode> roots_;
  // A copy's references to objects outside the copied tree (an object or one of its components); its
  // fields name them by their index here.
  std::vector<ObjectId> outside_;
};

// A template's name is its path under data/templates without ".json" ("UI/MessageBox"). Names come from the
// folder listing; a name is looked up, never turned into a path.
class TemplateLibrary {
 public:
  void Scan(const std::string& templatesDir);
  bool Exists(std::string_view name) const { return files_.count(std::string(name)) > 0; }
  std::vector<std::string> names() const;
  // Loaded once and kept; nothing (with the reasons in the log and in `errors`) for a bad or unknown one.
  const Template* Get(std::string_view name, std::vector<std::string>* errors = nullptr);

  // Reads and checks a document. Checking builds it once, without running any lifecycle, so every field,
  // type and reference is proven before the document is used.
  std::unique_ptr<Template> Parse(std::string_view text, const std::string& file, bool scene,
                                  std::vector<std::string>& errors);
  std::unique_ptr<Template> LoadFile(const std::string& path, bool scene, std::vector<std::string>& errors);

 private:
  bool ParseNode(const Json& j, const std::string& file, const std::string& path, TemplateNode& node,
                 std::vector<std::string>& errors);
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> loaded_;
  std::vector<std::string> loading_;  // templates being read, to refuse a template that contains itself
};

// Makes the template's tree under `parent` (or as a root of the parent's scene or the active scene).
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
// With a world position and rotation.
GameObject* Instantiate(const Template& t, Transform* parent, Vector3 position, Quaternion rotation);
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
// A copy of a live object tree. References inside the tree point at the copies; others keep their targets.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

// Builds every root of a document into a scene and runs their lifecycle (used by scene loads).
std::vector<GameObject*> InstantiateRoots(const Template& t, Scene* scene);

// Checks a template or scene document (for data tests and tools); errors name file, object path and field.
bool BuildForCheck(const Template& t, std::vector<std::string>& errors);

// A template named in authored data.
struct TemplateRef {
  std::string name;
  const Template* Get() const;
  explicit operator bool() const { return !name.empty(); }
};
void Field(FieldVisitor& v, FieldKey k, TemplateRef& ref);

}  // namespace engine
