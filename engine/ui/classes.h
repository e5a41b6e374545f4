#pragma once
// Registers the UI components (RectTransform, Canvas, Image, Text, Button, Slider).
#include "engine/ui/ui.h"
