#pragma once
// Registers the render components (Camera, MeshRenderer, SpriteRenderer, TextMesh, Light).
#include "engine/render/renderers.h"
