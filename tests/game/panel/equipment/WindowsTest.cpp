#include "tests/game/panel/equipment/EquipmentFixture.h"
