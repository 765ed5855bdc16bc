/*
 * Paints a drop target's renderers with the material of its highlight mode, and lends the drag and
 * pointer materials to the piece the ghost stands for. SetMaterial runs on every Update and reads
 * modeHighlight afresh, so changing the mode needs no further call. ItemHighlight works in two
 * steps: Record has to store the piece's own materials before Apply can bring them back.
 */
#include "game/fishing/EquipmentDropItemTarget.h"

using engine::Field;

void EquipmentDropItemTarget::Visit(engine::FieldVisitor& v) {
  Field(v, "itemType", itemType);
  Field(v, "currentRodPod", currentRodPod);
  Field(v, "indexOfRodPodSignalizer", indexOfRodPodSignalizer);
  Field(v, "modeHighlight", modeHighlight);
  Field(v, "notSelectMaterial", notSelectMaterial);
  Field(v, "onDragMaterial", onDragMaterial);
  Field(v, "onPointerMaterial", onPointerMaterial);
  Field(v, "renderers", renderers);
  Field(v, "isRendererEnable", isRendererEnable);
  // Reading can replace the descriptions, so the built materials are dropped and the getters build
  // new ones on next use.
  if (v.reading()) notSelect_ = onDrag_ = onPointer_ = nullptr;
}

void EquipmentDropItemTarget::SetRenderersEnabled(bool enabled) {
  // Only the flag is compared, so a renderer switched elsewhere is not corrected by a repeated
  // call.
  if (isRendererEnable == enabled) return;
  isRendererEnable = enabled;
  for (auto& r : renderers)
    if (auto* renderer = r.get()) renderer->SetEnabled(enabled);
}

void EquipmentDropItemTarget::SetMaterial() {
  if (!isRendererEnable) return;
  std::shared_ptr<engine::render::Material> m = modeHighlight == ModeHighlight::OnPointer ? GetOnPointerMaterial()
                                                : modeHighlight == ModeHighlight::OnDrag  ? GetOnDragMaterial()
                                                                                          : GetNotSelectMaterial();
  // The comparison skips renderers that already wear the material, as this runs every update.
  for (auto& r : renderers)
    if (auto* renderer = r.get(); renderer && renderer->sharedMaterial() != m) renderer->SetSharedMaterial(m);
}

void EquipmentDropItemTarget::EnableRenderers() { SetRenderersEnabled(true); }
void EquipmentDropItemTarget::DisableRenderers() { SetRenderersEnabled(false); }

std::shared_ptr<engine::render::Material> EquipmentDropItemTarget::GetNotSelectMaterial() {
  // Later calls return the same pointer, which the material comparisons in SetMaterial and Apply
  // rely on.
  if (!notSelect_) notSelect_ = notSelectMaterial.Build();
  return notSelect_;
}

std::shared_ptr<engine::render::Material> EquipmentDropItemTarget::GetOnDragMaterial() {
  if (!onDrag_) onDrag_ = onDragMaterial.Build();
  return onDrag_;
}

std::shared_ptr<engine::render::Material> EquipmentDropItemTarget::GetOnPointerMaterial() {
  if (!onPointer_) onPointer_ = onPointerMaterial.Build();
  return onPointer_;
}

void ItemHighlight::Record(const std::vector<engine::Ref<engine::render::MeshRenderer>>& renderers,
                           std::vector<std::shared_ptr<engine::render::Material>>& startMaterials) {
  startMaterials.clear();
  // A missing renderer still adds a null entry, so that index i means the same renderer in both
  // lists when Apply pairs them.
  for (auto& r : renderers) startMaterials.push_back(r.get() ? r->sharedMaterial() : nullptr);
}

void ItemHighlight::Apply(EquipmentDropItemTarget* ghost,
                          const std::vector<engine::Ref<engine::render::MeshRenderer>>& renderers,
                          const std::vector<std::shared_ptr<engine::render::Material>>& startMaterials) {
  if (!ghost) return;
  std::shared_ptr<engine::render::Material> replacement;
  switch (ghost->modeHighlight) {
    case EquipmentDropItemTarget::ModeHighlight::None:
      for (size_t i = 0; i < renderers.size(); ++i) {
        auto* r = renderers[i].get();
        // A renderer past the end of the recorded list, or recorded without a material, keeps what
        // it wears now.
        if (r && i < startMaterials.size() && startMaterials[i] && r->sharedMaterial() != startMaterials[i])
          r->SetSharedMaterial(startMaterials[i]);
      }
      // Leaving here matters: replacement is still null in this mode, and the loop below would put
      // it on every renderer.
      return;
    case EquipmentDropItemTarget::ModeHighlight::OnPointer:
      replacement = ghost->GetOnPointerMaterial();
      break;
    case EquipmentDropItemTarget::ModeHighlight::OnDrag:
      replacement = ghost->GetOnDragMaterial();
      break;
  }
  for (auto& r : renderers)
    if (r.get() && r->sharedMaterial() != replacement) r->SetSharedMaterial(replacement);
}
