#include "engine/platform/window.h"
#include "levelflow/Hud.h"
