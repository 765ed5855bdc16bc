/*
 * Exposes only the panel reference to field visitors; `playerItem` is not visited.
 */
#include "game/fishing/Slingshot.h"

using engine::Field;

void Slingshot::Visit(engine::FieldVisitor& v) { Field(v, "gamePanel", gamePanel); }
