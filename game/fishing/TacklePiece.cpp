#include "game/fishing/TacklePiece.h"

#include "game/fishing/EquipmentDropItemTarget.h"

using engine::Field;

void TacklePiece::Visit(engine::FieldVisitor& v) {
  Field(v, "currentItemGhost", currentItemGhost);
  Field(v, "renderers", renderers);
}

void TacklePiece::Start() { ItemHighlight::Record(renderers, renderersStartMat); }
void TacklePiece::Update() { CheckItemHighlight(); }
void TacklePiece::CheckItemHighlight() { ItemHighlight::Apply(currentItemGhost.get(), renderers, renderersStartMat); }
