#include "engine/platform/window.h"
