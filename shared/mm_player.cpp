#include "mm_player.h"
