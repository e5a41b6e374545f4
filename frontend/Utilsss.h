#pragma once
// Positions of the 800 x 480 reference layout in screen pixels.

namespace mw {

class Utilsss {
 public:
  /// Reference x to screen pixels: valX / 800 of the screen width.
  static float getX(float valX);
  /// Reference y to screen pixels: valY / 480 of the screen height.
  static float getY(float valY);
};

}  // namespace mw
