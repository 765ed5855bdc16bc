/*
 * Each material is built on first request and then shared; reading new descriptions drops both, so
 * the next request builds from the fresh values.
 */
#include "game/fishing/Line.h"

#include "game/core/GameItem.h"

using engine::Field;

void Line::Visit(engine::FieldVisitor& v) {
  Field(v, "spoolMaterial", spoolMaterial);
  Field(v, "lineMaterial", lineMaterial);
  Field(v, "renderer", renderer);
  if (v.reading()) spool_ = line_ = nullptr;
}

std::shared_ptr<engine::render::Material> Line::GetSpoolMaterial() {
  if (!spool_) spool_ = spoolMaterial.Build();
  return spool_;
}

std::shared_ptr<engine::render::Material> Line::GetLineMaterial() {
  if (!line_) line_ = lineMaterial.Build();
  return line_;
}
