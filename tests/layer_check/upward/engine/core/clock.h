#pragma once
#include "engine/core/log.h"
#include "engine/render/camera.h"
