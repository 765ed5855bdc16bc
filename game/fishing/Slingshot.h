#pragma once
// The Slingshot lives with the bank accessories.
#include "game/fishing/accessories/Slingshot.h"
