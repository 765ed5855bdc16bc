#include "game/fishing/TacklePiece.h"

#include "game/fishing/EquipmentDropItemTarget.h"

using engine::Field;

void TacklePiece::Visit(engine::FieldVisitor& v) {
  Field(v, "currentItemGhost", currentItemGhost);
  Field(v, "renderers", renderers);
}

namespace {

// The renderers of a piece's own tree, leaving out the pieces that hang on it (the reel on a rod, the bait on
// a hook): each of those highlights itself.
void CollectOwnRenderers(engine::Transform* t, const TacklePiece* self,
                         std::vector<engine::Ref<engine::render::MeshRenderer>>& out) {
  for (auto& c : t->gameObject()->components()) {
    if (auto* piece = dynamic_cast<TacklePiece*>(c.get()); piece && piece != self) return;
  }
  for (auto* r : t->gameObject()->GetComponents<engine::render::MeshRenderer>()) out.emplace_back(r);
  for (engine::Transform* child : t->children()) CollectOwnRenderers(child, self, out);
}

}  // namespace

void TacklePiece::Start() {
  if (renderers.empty()) CollectOwnRenderers(transform(), this, renderers);
  ItemHighlight::Record(renderers, renderersStartMat);
}
void TacklePiece::Update() { CheckItemHighlight(); }
void TacklePiece::CheckItemHighlight() { ItemHighlight::Apply(currentItemGhost.get(), renderers, renderersStartMat); }
