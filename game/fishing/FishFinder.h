#pragma once
// The FishFinder lives with the bank accessories.
#include "game/fishing/accessories/FishFinder.h"
