/*
 * Visits only the panel reference; playerItem is not among the visited fields.
 */
#include "game/fishing/FishFinder.h"

using engine::Field;

void FishFinder::Visit(engine::FieldVisitor& v) { Field(v, "gamePanel", gamePanel); }
