#pragma once
// The Groundbait lives with the bank accessories.
#include "game/fishing/accessories/Groundbait.h"
