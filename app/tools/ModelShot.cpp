// model_shot: a picture of one model template on a neutral stage, for looking at models while authoring
// them. Run it with a display (xvfb-run -a -s "-screen 0 1920x1080x24" build/app/model_shot ...).
//
// The stage is a grass ground, the sky and a sun (or a low orange sun at dusk), and with --water a pond
// surface at y = 0 over a bed below it. The model stands at the origin facing +Z; the camera circles it at
// --angle degrees (0: in front of the model, 180: behind it) and looks at the middle of its bounds unless
// told where to look. An animator state can be played and the clock advanced before the picture.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Components.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/anim/AnimModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"

namespace {

using engine::Vector3;

// Goes to stdout for --help and to stderr after a bad command line. The defaults named here repeat
// the initial values in Options and the framing sums in main, so they have to change together.
const char* kUsage =
    "usage: model_shot --template NAME --out FILE.png [options]\n"
    "  --template NAME        the template to show (a name under data/templates, e.g. Models/Angler/Angler)\n"
    "  --out FILE             the PNG to write\n"
    "  --angle DEG            where the camera stands around the model: 0 in front (+Z), 90 on its right,\n"
    "                         180 behind it (default 30)\n"
    "  --distance M           camera distance from the point it looks at (default: fits the model)\n"
    "  --height M             camera height above the point it looks at (default: a quarter of the distance)\n"
    "  --look X,Y,Z           the point looked at (default: the middle of the model's bounds)\n"
    "  --fov DEG              vertical field of view (default 40)\n"
    "  --position X,Y,Z       where the model's origin goes (default 0,0,0)\n"
    "  --rotation X,Y,Z       the model's rotation in degrees (default 0,0,0)\n"
    "  --scale S              the model's size times S (default 1; the game scales floats with distance)\n"
    "  --attach NAME@PATH     also make template NAME under the model's object at PATH (repeatable)\n"
    "  --blank M              a plain tapering rod blank M long from the first object named BlankStart\n"
    "  --water                a pond surface at y = 0 instead of dry ground\n"
    "  --dusk                 evening light instead of daylight\n"
    "  --state NAME           play this animator state of the model's root animator\n"
    "  --layer N              the layer of --state (default: the first layer that has it)\n"
    "  --time T               normalized time to start --state at (default 0)\n"
    "  --weight N=W           layer N's weight (repeatable)\n"
    "  --param NAME=VALUE     set an animator parameter: true/false, a whole number or a number (repeatable)\n"
    "  --trigger NAME         fire an animator trigger (repeatable)\n"
    "  --seconds S            advance the clock this long before the picture (default 0)\n"
    "  --where NAME           print where the first object of that name is after the wait (repeatable)\n"
    "  --size WxH             picture size (default 1280x720)\n"
    "  --quality 0-3          graphics quality (default 3)\n";

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars reads "nan" and "inf" as floating-point numbers. A NaN would slip through range
  // checks such as `f <= 0`, since every such comparison with it is false, so non-finite values
  // are refused here for all options at once.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(static_cast<double>(out));
}

// `out` is written only when all three numbers are good, so a failed parse leaves the caller's
// vector as it was.
bool ParseVector(const std::string& s, Vector3& out) {
  float v[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t comma = s.find(',', start);
    // The first two numbers must be followed by a comma and the third must not: "1,2" fails at the
    // second number and "1,2,3,4" at the third.
    if ((i < 2) != (comma != std::string::npos)) return false;
    if (!ParseNumber(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v[i])) return false;
    start = comma + 1;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

// "A=B" into its two sides; false without "=" or with an empty side.
bool SplitPair(const std::string& s, char sep, std::string& a, std::string& b) {
  // The first separator decides, so "a=b=c" gives "a" and "b=c".
  size_t at = s.find(sep);
  if (at == std::string::npos || at == 0 || at + 1 == s.size()) return false;
  a = s.substr(0, at);
  b = s.substr(at + 1);
  return true;
}

// The path is looked up from the model's root, with "." for the root itself.
struct Attachment {
  std::string templateName, path;
};

struct Options {
  std::string templateName, out;
  float angle = 30, fov = 40;
  // Left empty, these are worked out in main from the model's bounds, which are known only once
  // the model has been made and posed.
  std::optional<float> distance, height;
  std::optional<Vector3> look;
  Vector3 position{}, rotation{};
  float scale = 1;
  std::vector<Attachment> attachments;
  float blank = 0;
  bool water = false, dusk = false;
  std::string state;
  // -1 asks ApplyAnimation to search for the first layer that has the state.
  int layer = -1;
  float stateTime = 0;
  std::vector<std::pair<int, float>> weights;
  std::vector<std::pair<std::string, std::string>> params;
  std::vector<std::string> triggers;
  std::vector<std::string> where;
  float seconds = 0;
  // `height2d` is the picture's height in pixels; `height` above is the camera's, in metres.
  int width = 1280, height2d = 720, quality = 3;
};

// An empty result has two meanings, which main tells apart by `error`: no text means --help was
// asked for and the exit code is 0, a text means a bad command line and the code is 2.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      error.clear();
      return std::nullopt;
    }
    // Flags without a value have to be dealt with before the code below takes the next argument as
    // one.
    if (a == "--water") {
      o.water = true;
      continue;
    }
    if (a == "--dusk") {
      o.dusk = true;
      continue;
    }
    // Whatever gets this far needs a value after it. A lone last word such as "Angler" is reported
    // as unknown, not as short of a value.
    if (i + 1 >= args.size()) {
      error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    // Fills in the message and returns nullopt, so that a branch can report and leave in one
    // statement: --fov 200 gives: --fov takes 1 to 170 degrees, not "200".
    auto bad = [&](const char* what) {
      error = a + " takes " + what + ", not \"" + v + "\"";
      return std::nullopt;
    };
    float f = 0;
    std::string x, y;
    if (a == "--template") o.templateName = v;
    else if (a == "--out") o.out = v;
    else if (a == "--angle") { if (!ParseNumber(v, o.angle)) return bad("degrees"); }
    else if (a == "--distance") { if (!ParseNumber(v, f) || f <= 0) return bad("a distance above 0"); o.distance = f; }
    else if (a == "--height") { if (!ParseNumber(v, f)) return bad("metres"); o.height = f; }
    else if (a == "--fov") { if (!ParseNumber(v, o.fov) || o.fov < 1 || o.fov > 170) return bad("1 to 170 degrees"); }
    else if (a == "--look") { Vector3 p; if (!ParseVector(v, p)) return bad("X,Y,Z"); o.look = p; }
    else if (a == "--position") { if (!ParseVector(v, o.position)) return bad("X,Y,Z"); }
    else if (a == "--rotation") { if (!ParseVector(v, o.rotation)) return bad("X,Y,Z degrees"); }
    else if (a == "--scale") { if (!ParseNumber(v, o.scale) || o.scale <= 0 || o.scale > 1000) return bad("a factor above 0"); }
    else if (a == "--attach") {
      if (!SplitPair(v, '@', x, y)) return bad("TEMPLATE@PATH");
      o.attachments.push_back({x, y});
    }
    else if (a == "--blank") { if (!ParseNumber(v, o.blank) || o.blank <= 0 || o.blank > 10) return bad("0 to 10 metres"); }
    else if (a == "--state") o.state = v;
    else if (a == "--layer") { if (!ParseNumber(v, o.layer) || o.layer < 0) return bad("a layer index"); }
    else if (a == "--time") { if (!ParseNumber(v, o.stateTime) || o.stateTime < 0) return bad("a normalized time of 0 or more"); }
    else if (a == "--weight") {
      // Only the form is checked here. Whether the layer exists depends on the model's controller,
      // so ApplyAnimation tests that later.
      int layer = 0;
      if (!SplitPair(v, '=', x, y) || !ParseNumber(x, layer) || !ParseNumber(y, f)) return bad("N=WEIGHT");
      o.weights.push_back({layer, f});
    }
    else if (a == "--param") {
      if (!SplitPair(v, '=', x, y)) return bad("NAME=VALUE");
      // The value stays text, because only the controller knows whether the parameter is a bool, a
      // whole number or a float.
      o.params.push_back({x, y});
    }
    else if (a == "--trigger") o.triggers.push_back(v);
    else if (a == "--where") o.where.push_back(v);
    else if (a == "--seconds") { if (!ParseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > 600) return bad("0 to 600 seconds"); }
    else if (a == "--size") {
      // "640x360" splits at its x. "640x360x2" fails, since its second half "360x2" is not a
      // number.
      if (!SplitPair(v, 'x', x, y) || !ParseNumber(x, o.width) || !ParseNumber(y, o.height2d) || o.width < 16 ||
          o.height2d < 16 || o.width > 4096 || o.height2d > 4096)
        return bad("WIDTHxHEIGHT (16 to 4096)");
    }
    else if (a == "--quality") { if (!ParseNumber(v, o.quality) || o.quality < 0 || o.quality > 3) return bad("0, 1, 2 or 3"); }
    else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop, as the options may come in any order. --help has already returned by
  // then, so it works alone.
  if (o.templateName.empty() || o.out.empty()) {
    error = "--template and --out are needed";
    return std::nullopt;
  }
  return o;
}

// Each call makes a new material, so one shape's colour and gloss do not change another's.
engine::render::MeshRenderer* AddShape(engine::GameObject* g, std::shared_ptr<engine::render::Mesh> mesh,
                                       engine::Color color, float gloss) {
  auto* r = g->AddComponent<engine::render::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  auto m = std::make_shared<engine::render::Material>("Standard");
  m->SetColor("_Color", color);
  m->SetFloat("_Glossiness", gloss);
  r->SetSharedMaterial(m);
  return r;
}

// The sun shines from over the camera's shoulder (low and from the side at dusk), so the side in view is lit.
void BuildStage(const Options& o) {
  using namespace engine;
  using namespace engine::render;
  GameObject* sky = GameObject::Create("Sky");
  // Inactive while the settings are filled in, so that the component becomes active with the final
  // values and not with its defaults.
  sky->SetActive(false);
  auto* env = sky->AddComponent<Environment>();
  RenderSettings& s = env->settings;
  if (o.dusk) {
    s.ambientLight = {0.3f, 0.28f, 0.36f, 1};
    s.fogColor = {0.62f, 0.45f, 0.4f, 1};
    s.skyTop = {0.16f, 0.18f, 0.38f, 1};
    s.skyHorizon = {0.93f, 0.55f, 0.32f, 1};
  } else {
    s.ambientLight = {0.46f, 0.46f, 0.48f, 1};
    s.fogColor = {0.86f, 0.85f, 0.8f, 1};
    s.skyTop = {0.3f, 0.5f, 0.83f, 1};
    s.skyHorizon = {0.9f, 0.87f, 0.8f, 1};
  }
  s.fogStart = 60;
  s.fogEnd = 430;
  sky->SetActive(true);

  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->shadows = true;
  if (o.dusk) {
    light->color = {1.0f, 0.62f, 0.38f, 1};
    light->intensity = 0.75f;
    sun->transform()->SetLocalEulerAngles({9, o.angle + 180 + 70, 0});
  } else {
    light->color = {1, 0.9f, 0.76f, 1};
    light->intensity = 1.0f;
    // The camera stands at the angle and looks along the angle plus 180. At 30 degrees it looks
    // along 210 and the light travels along 245, 35 degrees off the view; the dusk light is 70
    // degrees off it, and only 9 below level instead of 40.
    sun->transform()->SetLocalEulerAngles({40, o.angle + 180 + 35, 0});
  }

  GameObject* ground = GameObject::Create("Ground");
  // With water the same plane becomes the pond's bed, 1.2 below the surface.
  ground->transform()->SetPosition({0, o.water ? -1.2f : 0.0f, 0});
  AddShape(ground, MakePlane(400, 400, 8), o.water ? Color{0.36f, 0.33f, 0.24f, 1} : Color{0.4f, 0.52f, 0.26f, 1},
           0.05f);
  if (o.water) {
    if (GameObject* w = Instantiate("Location/Water")) w->transform()->SetPosition({0, 0, 0});
    else Log::Warn("model_shot: no water template; the shot has dry ground");
  }
}

// Every renderer of the model, in world space.
std::optional<engine::Bounds> ModelBounds(engine::GameObject* root) {
  // Empty until a renderer is found, so the first box starts the union. Starting from a zero box
  // would pull the world origin into the bounds of a model placed elsewhere. A model without
  // renderers gives no bounds, and main then falls back to its position and a size of 1.
  std::optional<engine::Bounds> all;
  for (auto* r : root->GetComponentsInChildren<engine::render::MeshRenderer>()) {
    engine::Bounds b = r->worldBounds();
    if (!all) {
      all = b;
      continue;
    }
    all->Encapsulate(b.min());
    all->Encapsulate(b.max());
  }
  return all;
}

// Sets the animator up but does not advance it; the steps in main do that. It stops at the first
// thing the controller lacks, with earlier settings already applied, and main then ends the run.
// Without a state, parameter, trigger or weight it succeeds at once, so models with no animator
// can be shown too.
bool ApplyAnimation(const Options& o, engine::GameObject* model, std::string& error) {
  bool wanted = !o.state.empty() || !o.params.empty() || !o.triggers.empty() || !o.weights.empty();
  if (!wanted) return true;
  auto* animator = model->GetComponent<engine::anim::Animator>();
  // Null both without an animator and without a controller, so past the check below `animator` can
  // be used as well.
  const engine::anim::AnimatorController* c = animator ? animator->controller() : nullptr;
  if (!c) {
    error = "template \"" + o.templateName + "\" has no animator with a controller on its root";
    return false;
  }
  for (auto& [layer, w] : o.weights) {
    // A negative layer can arrive here, as "-1=0.5" passes the parser.
    if (layer < 0 || layer >= animator->layerCount()) {
      error = "there is no layer " + std::to_string(layer) + " in \"" + animator->controllerName() + "\"";
      return false;
    }
    animator->SetLayerWeight(layer, w);
  }
  using PT = engine::anim::AnimatorController::ParameterType;
  for (auto& [name, value] : o.params) {
    int i = c->FindParameter(name);
    if (i < 0) {
      error = "there is no parameter \"" + name + "\" in \"" + animator->controllerName() + "\"";
      return false;
    }
    // The declared type decides how the text is read: "1" suits a whole number or a float but not
    // a bool, and "0.5" suits only a float. A trigger given through --param ends in the error
    // below.
    PT type = c->parameters()[static_cast<size_t>(i)].type;
    int n = 0;
    float f = 0;
    if (type == PT::Bool && (value == "true" || value == "false")) animator->SetBool(name, value == "true");
    else if (type == PT::Int && ParseNumber(value, n)) animator->SetInteger(name, n);
    else if (type == PT::Float && ParseNumber(value, f)) animator->SetFloat(name, f);
    else {
      error = "parameter \"" + name + "\" does not take \"" + value + "\"";
      return false;
    }
  }
  for (auto& t : o.triggers) {
    int i = c->FindParameter(t);
    if (i < 0 || c->parameters()[static_cast<size_t>(i)].type != PT::Trigger) {
      error = "there is no trigger \"" + t + "\" in \"" + animator->controllerName() + "\"";
      return false;
    }
    animator->SetTrigger(t);
  }
  if (!o.state.empty()) {
    int layer = o.layer;
    // A layer beyond the last is refused before FindState is asked about it; -1 passes through to
    // the search.
    if (layer >= animator->layerCount()) {
      error = "there is no layer " + std::to_string(layer) + " in \"" + animator->controllerName() + "\"";
      return false;
    }
    // Runs only when no layer was given, and ends at the lowest one that has the state.
    for (int l = 0; layer < 0 && l < animator->layerCount(); ++l)
      if (c->FindState(l, o.state) >= 0) layer = l;
    // Catches both a search that found nothing and a given layer without the state.
    if (layer < 0 || c->FindState(layer, o.state) < 0) {
      error = "there is no state \"" + o.state + "\" in \"" + animator->controllerName() + "\"" +
              (o.layer >= 0 ? " on layer " + std::to_string(o.layer) : "");
      return false;
    }
    // A state on an upper layer shows only with weight; one asked for by name is meant to be seen.
    if (layer > 0 && animator->GetLayerWeight(layer) <= 0) animator->SetLayerWeight(layer, 1);
    animator->Play(o.state, layer, o.stateTime);
  }
  return true;
}

}  // namespace

// Returns 2 when the command line is bad or asks for something the templates or the model do not
// have, and 1 when there is no window or the picture was not written. The order matters: the model
// is made, fitted out and posed first, and only then can the camera be placed.
int main(int argc, char** argv) {
  std::string error;
  auto parsed = Parse(argc, argv, error);
  if (!parsed) {
    if (!error.empty()) std::fprintf(stderr, "model_shot: %s\n", error.c_str());
    std::fputs(kUsage, error.empty() ? stdout : stderr);
    return error.empty() ? 0 : 2;
  }
  const Options& o = *parsed;

  app::RegisterAllComponents();
  // Time moves only through the Step calls, so the pose after --seconds does not depend on the
  // machine's speed. The clock is declared before the engine, which holds a pointer to it, and so
  // is destroyed after it.
  engine::ManualClock clock;
  engine::EngineConfig config;
  const char* content = std::getenv("FISHING_CONTENT_DIR");
  // A variable that is set but empty counts as not set.
  config.dataDir = content && *content ? content : FISHING_DATA_DIR;
  config.seed = 1;
  config.clock = &clock;
  engine::Engine eng(config);

  // Asked before a window is opened, so a misspelt name fails early. The list shows only names
  // under Models/, though any existing template is accepted.
  if (!eng.templates().Exists(o.templateName)) {
    std::fprintf(stderr, "model_shot: there is no template named \"%s\"; the models are:\n", o.templateName.c_str());
    for (auto& n : eng.templates().names())
      if (n.rfind("Models/", 0) == 0) std::fprintf(stderr, "  %s\n", n.c_str());
    return 2;
  }

  engine::render::ServiceOptions services;
  services.contentDir = config.dataDir;
  services.quality = o.quality;
  services.sound = false;
  services.window = {"model shot", o.width, o.height2d, false, false, true};
  engine::render::Services installed;
  // Unlike the game, the tool does not go on headless, since a picture is all it is for.
  if (!engine::render::InstallWindowServices(eng, services, installed, error)) {
    std::fprintf(stderr, "model_shot: no window (%s); run it under xvfb-run\n", error.c_str());
    return 1;
  }
  engine::physics::Install(eng);
  engine::anim::Install(eng);

  BuildStage(o);
  engine::GameObject* model = engine::Instantiate(o.templateName);
  if (!model) {
    std::fprintf(stderr, "model_shot: template \"%s\" could not be made (see the log above)\n", o.templateName.c_str());
    return 2;
  }
  model->transform()->SetPositionAndRotation(o.position, engine::Quaternion::Euler(o.rotation));
  model->transform()->SetLocalScale({o.scale, o.scale, o.scale});
  // Attachments become children of the model, so they follow its pose and count in its bounds.
  // They are made in the order given, so a later path can lead to an object that an earlier one
  // brought in.
  for (auto& a : o.attachments) {
    engine::Transform* at = a.path == "." ? model->transform() : model->transform()->Find(a.path);
    if (!at) {
      std::fprintf(stderr, "model_shot: \"%s\" has no object at \"%s\"\n", o.templateName.c_str(), a.path.c_str());
      return 2;
    }
    if (!eng.templates().Exists(a.templateName) || !engine::Instantiate(a.templateName, at)) {
      std::fprintf(stderr, "model_shot: there is no template named \"%s\" to attach\n", a.templateName.c_str());
      return 2;
    }
  }
  if (o.blank > 0) {
    // The game builds the blank from the rod's own length; a plain cone stands in for it here.
    engine::Transform* start = model->transform()->FindDeep("BlankStart");
    if (!start) {
      std::fprintf(stderr, "model_shot: \"%s\" has no BlankStart for --blank\n", o.templateName.c_str());
      return 2;
    }
    engine::GameObject* blank = engine::GameObject::Create("Blank");
    blank->transform()->SetParent(start, false);
    // The turn of 90 degrees about X lays the cone's Y axis along Z, and the shift by half its
    // length puts its base at BlankStart: a blank of 3 m has its middle at 1.5 and ends at 3.
    blank->transform()->SetLocalPosition({0, 0, o.blank * 0.5f});
    blank->transform()->SetLocalEulerAngles({90, 0, 0});
    AddShape(blank, engine::render::MakeCone(0.0065f, o.blank, 10), {0.16f, 0.17f, 0.2f, 1}, 0.5f);
  }
  // Comes before the first step, so the whole wait plays with the wanted state and parameters.
  if (!ApplyAnimation(o, model, error)) {
    std::fprintf(stderr, "model_shot: %s\n", error.c_str());
    return 2;
  }

  // The animation moves the model; frame it as it stands after the wait, one step before the picture.
  constexpr double kStep = 1.0 / 60.0;
  // The last step is kept for the picture: 0.5 seconds makes 30 steps, 29 of them in the loop
  // below. Zero seconds still makes one, as without a step no frame is drawn. Rounding keeps a
  // tiny error in the division from losing a step.
  int steps = std::max(1, static_cast<int>(std::lround(o.seconds / kStep)));
  for (int i = 0; i + 1 < steps; ++i) eng.Step(kStep);

  auto bounds = ModelBounds(model);
  Vector3 look = o.look ? *o.look : bounds ? bounds->center : o.position;
  // The box's diagonal serves as the size, whichever side is in view, and the lower limit keeps
  // the camera off the point it looks at. A diagonal of 2 at 40 degrees gives a distance of 1.5 /
  // tan(20) = 4.12, where half the picture's height covers 1.5 against the model's 1.
  float size = bounds ? std::max(bounds->size().Magnitude(), 0.005f) : 1.0f;
  // Far enough that the whole model fits the picture's height with a margin.
  float distance = o.distance ? *o.distance : size * 0.75f / std::tan(o.fov * 0.5f * engine::Mathf::Deg2Rad);
  float height = o.height ? *o.height : distance * 0.25f;
  float yaw = o.angle * engine::Mathf::Deg2Rad;
  // The distance is the straight line to the point, so the height is taken out of it: 4.12 with a
  // height of 1.03 leaves 3.99 along the ground. When the height reaches the distance, the lower
  // limit keeps a tenth of it: distance 2 and height 3 give 0.2. That avoids the root of a
  // negative number and a view straight down, where LookAt has no clear upward direction.
  float flat = std::sqrt(std::max(distance * distance - height * height, distance * distance * 0.01f));
  // Angle 0 puts the camera on +Z, the side the model faces, and 90 puts it on +X.
  Vector3 eye = look + Vector3{std::sin(yaw) * flat, height, std::cos(yaw) * flat};

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::render::Camera>();
  camera->fieldOfView = o.fov;
  // The near plane follows the distance, so a small model seen close up is not cut away, while a
  // far view keeps its depth precision. A distance of 4.12 gives 0.08; 0.05 is raised to 0.002 and
  // 20 is lowered to 0.3.
  camera->nearClipPlane = std::clamp(distance * 0.02f, 0.002f, 0.3f);
  camera->farClipPlane = 1500;
  cam->transform()->SetPosition(eye);
  cam->transform()->LookAt(look);

  bool shotOk = false;
  // Asked for before the step that draws the frame. `shotOk` stays false if the callback does not
  // come, so silence counts as failure.
  installed.renderer->RequestScreenshot(o.out, [&shotOk](bool ok) { shotOk = ok; });
  eng.Step(kStep);
  eng.RequestQuit();
  if (!shotOk) {
    std::fprintf(stderr, "model_shot: %s was not written (see the log)\n", o.out.c_str());
    return 1;
  }
  // Read after the last step, so the positions are those in the picture. A name that is not found
  // is only reported and leaves the exit code at 0.
  for (auto& name : o.where) {
    if (engine::Transform* t = model->transform()->FindDeep(name)) {
      Vector3 p = t->position();
      std::printf("model_shot: %s is at (%.3f, %.3f, %.3f)\n", name.c_str(), p.x, p.y, p.z);
    } else {
      std::printf("model_shot: there is no %s\n", name.c_str());
    }
  }
  // Prints the camera as it was worked out, so that a view framed by default can be set by hand in
  // a later run.
  std::printf("model_shot: %s: %s, camera at (%.2f, %.2f, %.2f) looking at (%.2f, %.2f, %.2f)\n", o.out.c_str(),
              o.templateName.c_str(), eye.x, eye.y, eye.z, look.x, look.y, look.z);
  return 0;
}
