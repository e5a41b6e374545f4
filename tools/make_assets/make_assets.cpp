// Writes the game's sound clips (assets/sounds/*.wav) and textures (assets/textures/*.png).
// Everything is computed, with a fixed noise seed, so a rerun writes the same bytes.
//   make_assets [ASSET_DIR]     (default: the tree's assets/ folder)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 22050;

// ---------------------------------------------------------------- sounds

struct Lcg {  // deterministic noise, the same on every machine
  // The noise state. Two generators with the same seed give the same run of values, so each sound
  // that sets its own seed here gets its own noise.
  std::uint32_t s = 12345;
  double next() {
    // Unsigned arithmetic wraps modulo 2^32, which the language defines, so the sequence does not
    // depend on the platform.
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in a generator of this kind. The remaining 24
    // bits divided by 2^24 lie in [0, 1), so the result lies in [-1, 1).
    return (s >> 8) / double(1 << 24) * 2 - 1;
  }
};

using Samples = std::vector<double>;

// Builds the whole file in memory as mono 16-bit PCM, then writes it in one go. The helpers below
// push single bytes, lowest first, so the byte order does not depend on the host.
bool writeWav(const fs::path& file, const Samples& x) {
  std::vector<std::uint8_t> w;
  // Copies exactly four characters without a terminator, so each tag must be four long; that is
  // why "fmt " carries a trailing space.
  auto str = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    w.push_back(std::uint8_t(v));
    w.push_back(std::uint8_t(v >> 8));
  };
  const auto bytes = std::uint32_t(x.size() * 2);
  // The size field counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data chunk's header make 36, plus the samples.
  str("RIFF"); u32(36 + bytes); str("WAVE");
  // In order: chunk length, PCM, one channel, sample rate, bytes per second, bytes per frame, bits
  // per sample. Changing the channels or the sample width means changing the last four together
  // with `bytes`.
  str("fmt "); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
  str("data"); u32(bytes);
  // Clamping first keeps a loud mix from wrapping round to the opposite sign. Full scale is 32000,
  // just inside the 16-bit limit; -1.0 becomes -32000, stored as the bytes 00 83.
  for (double v : x) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000))));
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
  return bool(out);
}

// Calls f once per sample in rising time order, which the noise and filter sounds rely on because
// they carry state from call to call. The count is cut to a whole number: 0.05 s gives 1102
// samples, not 1102.5.
Samples render(double seconds, const std::function<double(double)>& f) {
  Samples x(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = f(double(i) / kRate);
  return x;
}

// Rises linearly to 1, holds, then falls linearly to 0 at `length` and stays there. With length
// 0.6 and release 0.08, t = 0.56 gives 0.04 / 0.08 = 0.5. The attack is tested first, so it wins
// if the two ramps overlap.
double envelope(double t, double length, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0, (length - t) / release);
  return 1;
}

// A diesel idle: every partial is a whole number of cycles per second, so the 1 s loop is seamless.
Samples engineHum() {
  return render(1.0, [](double t) {
    double v = 0;
    const int partials[] = {40, 80, 120, 160, 240};
    const double gains[] = {0.5, 0.3, 0.2, 0.12, 0.06};
    for (int i = 0; i < 5; ++i) v += gains[i] * std::sin(2 * kPi * partials[i] * t);
    // The 8 Hz swing must also be a whole number of cycles, or the loop would jump at its seam. It
    // moves between 0.5 and 1; the gains add up to 1.18, so the result stays under 0.71 and is not
    // clipped.
    double chug = 0.75 + 0.25 * std::sin(2 * kPi * 8 * t);  // eight firings per second
    return 0.6 * v * chug;
  });
}

Samples horn() {
  const double len = 0.6;
  return render(len, [len](double t) {
    // tanh flattens the tops of an amplified sine, giving a nearly square wave with softened
    // edges. Each voice stays within 1, so two at 0.35 peak below 0.7.
    auto sq = [](double f, double t) { return std::tanh(4 * std::sin(2 * kPi * f * t)); };
    return 0.35 * (sq(350, t) + sq(440, t)) * envelope(t, len, 0.02, 0.08);
  });
}

Samples click() {
  Lcg noise;
  // The noise is captured by reference and advances by one value per sample. The decay has fallen
  // to about e^-6 = 0.0025 at the end, so the clip needs no release.
  return render(0.05, [&](double t) {
    double decay = std::exp(-t * 120);
    return decay * (0.5 * std::sin(2 * kPi * 2000 * t) + 0.4 * noise.next());
  });
}

Samples typing() {
  Lcg noise;
  noise.s = 777;
  return render(0.08, [&](double t) {
    double decay = std::exp(-t * 90);
    // The 2 ms ramp starts the sound from zero; without it the first noise value would be a sudden
    // step.
    return decay * (0.3 * std::sin(2 * kPi * 3200 * t) + 0.5 * noise.next()) * (t < 0.002 ? t / 0.002 : 1);
  });
}

// Running water: low-passed noise whose last half second is cross-faded into its start.
Samples water() {
  Lcg noise;
  noise.s = 4242;
  const double len = 2.0, fade = 0.5;
  // Two one-pole low-pass filters in series. Their memories, lp and lp2, live in the mutable
  // lambda and persist between samples. The extra `fade` seconds are the material for the
  // cross-fade below.
  Samples raw = render(len + fade, [&, lp = 0.0, lp2 = 0.0](double) mutable {
    lp += 0.18 * (noise.next() - lp);
    lp2 += 0.3 * (lp - lp2);
    return 1.6 * lp2;
  });
  const std::size_t n = std::size_t(len * kRate), f = std::size_t(fade * kRate);
  Samples x(raw.begin(), raw.begin() + std::ptrdiff_t(n));
  for (std::size_t i = 0; i < f; ++i) {
    double a = double(i) / double(f);
    // At i = 0 the output is raw[n], the sample that followed raw[n - 1], so the jump from the
    // loop's end to its start is continuous. As a nears 1 the mix turns into raw[i], joining the
    // untouched part at i = f. The highest index read is n + f - 1, the last one rendered.
    x[i] = a * raw[i] + (1 - a) * raw[n + i];
  }
  return x;
}

Samples warning() {
  return render(0.8, [](double t) {
    // Splits time into 0.2 s periods, each a 0.12 s beep and 0.08 s of silence, so 0.8 s holds
    // four beeps. The envelope is zero at both ends of a beep, hiding where the tone is cut.
    double phase = std::fmod(t, 0.2);
    double on = phase < 0.12 ? envelope(phase, 0.12, 0.005, 0.02) : 0;
    return 0.5 * on * std::sin(2 * kPi * 880 * t);
  });
}

Samples success() {
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  const double step = 0.18, len = 1.3;
  return render(len, [&](double t) {
    double v = 0;
    for (int i = 0; i < 4; ++i) {
      double start = i * step;
      if (t < start) continue;
      double u = t - start;
      // The first three notes last 0.27 s but start 0.18 s apart, so each rings 0.09 s into the
      // next. The last starts at 0.54 s and fills the remaining 0.76 s. At most two sound
      // together, each peaking below 0.39, so the sum stays under 1.
      double hold = i == 3 ? len - start : step * 1.5;
      if (u > hold) continue;
      double e = envelope(u, hold, 0.01, hold * 0.5);
      v += 0.3 * e * (std::sin(2 * kPi * notes[i] * u) + 0.3 * std::sin(4 * kPi * notes[i] * u));
    }
    return v;
  });
}

// A goal done: two quick rising notes, short enough to repeat without getting in the way.
Samples goal() {
  const double len = 0.22;
  return render(len, [len](double t) {
    double f = t < 0.08 ? 880.0 : 1318.5;
    // Time restarts at zero for the second note, so its sine and its envelope both begin from
    // silence and the change of pitch makes no click.
    double u = t < 0.08 ? t : t - 0.08;
    double hold = t < 0.08 ? 0.08 : len - 0.08;
    return 0.35 * envelope(u, hold, 0.004, hold * 0.6) * (std::sin(2 * kPi * f * u) + 0.25 * std::sin(4 * kPi * f * u));
  });
}

// A calm eight-bar loop for the menus: a plucked melody over a soft bass, ending where it starts.
Samples menuMusic() {
  const double melody[] = {392.0, 440.0, 523.25, 440.0, 392.0, 329.63, 293.66, 329.63,
                           392.0, 523.25, 587.33, 523.25, 440.0, 392.0, 329.63, 392.0};
  const double bass[] = {130.81, 130.81, 110.0, 110.0, 87.31, 87.31, 98.0, 98.0};
  // Sixteen half-second melody notes and eight one-second bass notes both fill exactly 8 s; the
  // lengths of the two tables, `len` and the moduli below must change together.
  const double beat = 0.5, len = 16 * beat;
  return render(len, [&](double t) {
    int i = int(t / beat) % 16;
    double u = t - i * beat;
    // Each note fades to zero within its own slot, so the note changes and the loop's seam are
    // silent. At t = 3.7 the melody is on note 7, 0.2 s in, and the bass on note 3, 0.7 s in.
    double lead = envelope(u, beat, 0.01, beat * 0.8) * std::sin(2 * kPi * melody[i] * u);
    int b = int(t / (2 * beat)) % 8;
    double ub = t - b * 2 * beat;
    double low = envelope(ub, 2 * beat, 0.05, beat) * std::sin(2 * kPi * bass[b] * ub);
    return 0.22 * lead + 0.18 * low;
  });
}

// ---------------------------------------------------------------- textures

struct Rgba {
  // Channels run from 0 to 1, and the colour is not multiplied by its alpha.
  double r, g, b, a;
};

// Straight alpha, painted back to front with anti-aliased shapes.
struct Canvas {
  int w, h;
  // Row by row from the top, pixel (x, y) at y * w + x. It starts fully transparent.
  std::vector<Rgba> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(std::size_t(w_ * h_), Rgba{0, 0, 0, 0}) {}

  // `sdf` is a signed distance in pixels (negative inside); coverage fades over one pixel.
  void fill(const std::function<double(double, double)>& sdf, const std::function<Rgba(double, double)>& colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Shapes are measured at pixel centres, so a shape whose edges lie on whole coordinates
        // fills its border pixels completely.
        double cx = x + 0.5, cy = y + 0.5;
        // A centre half a pixel or more inside counts as 1, one on the edge as 0.5, and one half a
        // pixel outside as 0. Only distances near the edge matter, so an sdf may be inexact
        // further away.
        double cover = std::clamp(0.5 - sdf(cx, cy), 0.0, 1.0);
        if (cover <= 0) continue;
        Rgba c = colour(cx, cy);
        double a = c.a * cover;
        Rgba& d = px[std::size_t(y * w + x)];
        // Source-over blending. The colours are weighted by alpha and divided by the new alpha,
        // because they are stored unmultiplied. Painting alpha 0.5 over alpha 0.5 gives 0.75, with
        // the new colour weighing 2/3 and the old 1/3.
        double outA = a + d.a * (1 - a);
        // A fully transparent colour on an empty pixel would otherwise divide by zero.
        if (outA <= 0) continue;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        // Must come last, since the three lines above still need the old alpha.
        d.a = outA;
      }
  }
  void fill(const std::function<double(double, double)>& sdf, Rgba c) {
    fill(sdf, [c](double, double) { return c; });
  }
  bool save(const fs::path& file) const {
    std::vector<std::uint8_t> out(std::size_t(w * h * 4));
    auto q = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (std::size_t i = 0; i < px.size(); ++i) {
      out[i * 4 + 0] = q(px[i].r);
      out[i * 4 + 1] = q(px[i].g);
      out[i * 4 + 2] = q(px[i].b);
      out[i * 4 + 3] = q(px[i].a);
    }
    return stbi_write_png(file.string().c_str(), w, h, 4, out.data(), w * 4) != 0;
  }
};

using Sdf = std::function<double(double, double)>;

Sdf circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}
Sdf ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    double d = std::hypot(x - cx, y - cy);
    // The larger of two distances is the overlap of two shapes: outside r0 and inside r1.
    return std::max(r0 - d, d - r1);
  };
}
Sdf roundRect(double x0, double y0, double x1, double y1, double radius) {
  return [=](double x, double y) {
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half sizes of a smaller box that is grown back by `radius`, which rounds the corners. The
    // radius must not exceed half the shorter side, or these turn negative.
    double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    // The first term measures from outside the inner box, the second from within it. For a 10 x 10
    // box with radius 2, the middle gives 0 - 3 - 2 = -5, its distance to the nearest side.
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  };
}
// A bar of width `width` from (ax, ay) to (bx, by), round ends.
Sdf segment(double ax, double ay, double bx, double by, double width) {
  return [=](double x, double y) {
    double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Finds the nearest point on the centre line; the clamp stops it at the ends, which is what
    // rounds them. The two ends must differ, since the squared length is the divisor.
    double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy) - width / 2;
  };
}
// A triangle through three points (any winding).
Sdf triangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return [=](double x, double y) {
    auto edge = [&](double x0, double y0, double x1, double y1) {
      double ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
      return ((x - x0) * ey - (y - y0) * ex) / len;
    };
    // The sign of the cross product tells the winding, and s flips the edge distances to be
    // negative inside either way. Callers may therefore mirror a triangle without reordering its
    // points.
    double s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1 : -1;
    // Inside means behind all three edges, so the largest distance decides. Past a corner this is
    // less than the true distance, which keeps the tips pointed.
    return std::max({s * edge(ax, ay, bx, by), s * edge(bx, by, cx, cy), s * edge(cx, cy, ax, ay)});
  };
}
Sdf unite(Sdf a, Sdf b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Rgba mix(Rgba a, Rgba b, double t) {
  // Because of this clamp, vertical() holds its end colours above y0 and below y1.
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
std::function<Rgba(double, double)> vertical(Rgba top, Rgba bottom, double y0, double y1) {
  return [=](double, double y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// A 5x7 block font for the few words the textures carry.
const char* glyph(char c) {
  // text() reads 35 characters, seven rows of five, so every pattern must be that long. A
  // character with no case comes out as a blank space, so a new word may need new letters here.
  switch (c) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ##   ##   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
    case 'W': return "#   ##   ##   ## # ## # ### ###   #";
    case 'X': return "#   ##   # # #   #   # # #   ##   #";
    default: return "                                   ";
  }
}
void text(Canvas& c, const std::string& s, double x0, double y0, double cell, Rgba colour) {
  for (std::size_t k = 0; k < s.size(); ++k) {
    const char* g = glyph(s[k]);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[row * 5 + col] == '#') {
          // Each letter advances six cells, five for the glyph and one as a gap.
          double x = x0 + (double(k) * 6 + col) * cell, y = y0 + row * cell;
          // Blocks are 2% larger than their cell, so neighbours overlap a little and the seam
          // between their soft edges is less visible.
          c.fill(roundRect(x, y, x + cell * 1.02, y + cell * 1.02, cell * 0.15), colour);
        }
  }
}

const Rgba kWhite{1, 1, 1, 1}, kDark{0.13, 0.13, 0.15, 1}, kGrey{0.35, 0.36, 0.4, 1};
const Rgba kYellow{0.98, 0.78, 0.1, 1}, kOrange{0.95, 0.5, 0.1, 1}, kRed{0.85, 0.15, 0.12, 1};
const Rgba kGreen{0.2, 0.7, 0.25, 1}, kBlue{0.18, 0.38, 0.75, 1};

Canvas steering() {
  Canvas c(256, 256);
  const double m = 128;
  c.fill(ring(m, m, 96, 122), vertical({0.3, 0.3, 0.33, 1}, {0.1, 0.1, 0.12, 1}, 6, 250));
  c.fill(ring(m, m, 112, 116), {0.45, 0.45, 0.5, 1});  // grip line
  for (double deg : {0.0, 90.0, 180.0}) {  // spokes right, down, left (image y grows downward)
    double a = deg * kPi / 180;
    // The spoke's centre line ends at radius 104 and its round cap reaches 114, inside the rim's
    // 96 to 122, so no gap shows. The hub painted next covers the point where the spokes meet.
    c.fill(segment(m, m, m + std::cos(a) * 104, m + std::sin(a) * 104, 20), kGrey);
  }
  c.fill(circle(m, m, 34), kDark);
  c.fill(circle(m, m, 26), kGrey);
  c.fill(roundRect(m - 8, 4, m + 8, 32, 4), kRed);  // top marker shows the turn
  return c;
}

Canvas pedal(int w, int h, Rgba tint) {
  Canvas c(w, h);
  c.fill(roundRect(2, 2, w - 2, h - 2, 18), vertical(mix(tint, kWhite, 0.25), mix(tint, kDark, 0.5), 0, h));
  c.fill(roundRect(10, 10, w - 10, h - 10, 12), {0, 0, 0, 0.15});
  // Grip bars every 22 pixels, as many as the height allows: a pedal 192 high gets seven, one 128
  // high gets four.
  for (double y = 24; y < h - 20; y += 22) c.fill(roundRect(18, y, w - 18, y + 8, 4), {0.08, 0.08, 0.08, 0.55});
  return c;
}

Canvas gear(bool forward) {
  Canvas c(128, 128);
  Rgba tint = forward ? kGreen : kRed;
  c.fill(circle(64, 64, 60), vertical(mix(tint, kWhite, 0.3), mix(tint, kDark, 0.4), 4, 124));
  c.fill(ring(64, 64, 54, 60), {1, 1, 1, 0.6});
  if (forward) c.fill(triangle(64, 22, 96, 60, 32, 60), kWhite);
  else c.fill(triangle(64, 106, 96, 68, 32, 68), kWhite);
  // The letter is 5 x 3.2 = 16 pixels wide, so starting at 56 centres it on 64. It sits below the
  // upward triangle or above the downward one.
  text(c, forward ? "F" : "R", 56, forward ? 66 : 28, 3.2, kWhite);
  return c;
}

Canvas arrow(bool right) {
  Canvas c(128, 128);
  c.fill(circle(64, 64, 60), vertical({0.3, 0.5, 0.9, 0.95}, {0.1, 0.2, 0.5, 0.95}, 4, 124));
  c.fill(ring(64, 64, 54, 60), {1, 1, 1, 0.7});
  if (right) c.fill(triangle(96, 64, 46, 30, 46, 98), kWhite);
  else c.fill(triangle(32, 64, 82, 30, 82, 98), kWhite);
  return c;
}

Canvas lock() {
  Canvas c(128, 128);
  // The large distance removes the ring below y = 64. The cut edge is hidden by the body, which is
  // painted later and begins at 62, and the two bars below continue the ring's sides at the same x
  // ranges.
  c.fill([](double x, double y) { return y > 64 ? 1e9 : ring(64, 56, 22, 34)(x, y); }, kGrey);  // shackle top
  c.fill(roundRect(30, 52, 42, 70, 2), kGrey);
  c.fill(roundRect(86, 52, 98, 70, 2), kGrey);
  c.fill(roundRect(20, 62, 108, 122, 12), vertical(kYellow, kOrange, 62, 122));
  c.fill(unite(circle(64, 84, 9), roundRect(60, 84, 68, 106, 3)), kDark);  // keyhole
  return c;
}

Canvas button() {
  Canvas c(256, 96);
  c.fill(roundRect(2, 2, 254, 94, 24), vertical({1, 0.7, 0.25, 1}, {0.85, 0.35, 0.05, 1}, 2, 94));
  c.fill(roundRect(10, 8, 246, 40, 16), {1, 1, 1, 0.2});  // shine
  return c;
}

// The crane's fix button: FIX while it drives, DRIVE while it stands fixed.
Canvas craneButton(bool fixed) {
  Canvas c(256, 96);
  Rgba top = fixed ? Rgba{0.35, 0.8, 0.4, 1} : Rgba{1, 0.7, 0.25, 1};
  Rgba bottom = fixed ? Rgba{0.1, 0.5, 0.18, 1} : Rgba{0.85, 0.35, 0.05, 1};
  c.fill(roundRect(2, 2, 254, 94, 24), vertical(top, bottom, 2, 94));
  c.fill(roundRect(10, 8, 246, 40, 16), {1, 1, 1, 0.2});
  if (fixed) text(c, "DRIVE", 45, 29, 5.5, kWhite);
  else text(c, "FIX", 77, 27, 6, kDark);
  return c;
}

// The cabin view button: a camera on orange while the view is outside, on green while it is in the cab.
Canvas cameraButton(bool inside) {
  Canvas c(128, 128);
  Rgba top = inside ? Rgba{0.35, 0.8, 0.4, 1} : Rgba{1, 0.7, 0.25, 1};
  Rgba bottom = inside ? Rgba{0.1, 0.5, 0.18, 1} : Rgba{0.85, 0.35, 0.05, 1};
  c.fill(roundRect(2, 2, 126, 126, 24), vertical(top, bottom, 2, 126));
  c.fill(roundRect(24, 44, 104, 98, 10), kDark);  // body
  c.fill(roundRect(46, 34, 82, 48, 4), kDark);    // viewfinder
  c.fill(ring(64, 71, 13, 19), kWhite);           // lens
  return c;
}

Canvas panel() {
  Canvas c(512, 320);
  c.fill(roundRect(0, 0, 512, 320, 28), {0.9, 0.9, 0.9, 0.95});
  // Leaves an 8-pixel pale frame. Over the 0.95 layer beneath, an alpha of 0.92 adds up to 0.92 +
  // 0.95 x 0.08 = 0.996, so the middle is nearly opaque.
  c.fill(roundRect(8, 8, 504, 312, 22), vertical({0.12, 0.2, 0.35, 0.92}, {0.05, 0.08, 0.16, 0.92}, 8, 312));
  for (int i = 0; i < 16; ++i) {  // hazard stripe along the top edge
    double x = 24 + i * 30;
    c.fill(triangle(x, 16, x + 16, 16, x + 4, 30), i % 2 ? kDark : kYellow);
  }
  return c;
}

Canvas levelButton() {
  Canvas c(128, 128);
  c.fill(roundRect(2, 2, 126, 126, 20), vertical(kYellow, kOrange, 2, 126));
  c.fill(roundRect(10, 10, 118, 118, 14), {1, 1, 1, 0.18});
  c.fill(roundRect(14, 84, 114, 114, 10), {0, 0, 0, 0.18});
  return c;
}

// A locked level tile: the tile under the lock's dark shade, as one picture, so the screen
// draws one layer for it instead of the tile and a see-through shade over it.
Canvas lockedLevelButton() {
  Canvas c = levelButton();
  // Covers the full square, including the corners outside the tile's rounded edge; those hold the
  // shade alone, with alpha 176 / 255, about 0.69.
  c.fill(roundRect(0, 0, 128, 128, 0), {0x1E / 255.0, 0x21 / 255.0, 0x28 / 255.0, 0xB0 / 255.0});
  return c;
}

Canvas ad() {
  Canvas c(512, 320);
  c.fill(roundRect(0, 0, 512, 320, 16), kWhite);
  c.fill(roundRect(10, 10, 502, 310, 10), vertical({0.95, 0.95, 1, 1}, {0.8, 0.85, 0.95, 1}, 10, 310));
  c.fill(roundRect(196, 100, 316, 220, 20), kBlue);
  text(c, "AD", 219, 139, 6.5, kWhite);
  c.fill(circle(480, 32, 18), kDark);  // the close mark
  c.fill(segment(472, 24, 488, 40, 4), kWhite);
  c.fill(segment(488, 24, 472, 40, 4), kWhite);
  return c;
}

Canvas logo() {
  Canvas c(512, 128);
  // Painted first and offset by 4 pixels right and down, so the yellow letters cover all but its
  // edge.
  text(c, "MARLOWICK", 22, 14, 9, {0, 0, 0, 0.45});  // shadow
  text(c, "MARLOWICK", 18, 10, 9, kYellow);
  for (int i = 0; i < 24; ++i) {
    double x = 18 + i * 20;
    c.fill(triangle(x, 86, x + 12, 86, x + 2, 104), i % 2 ? kDark : kYellow);
  }
  return c;
}

// The HUD radar's disc (tinted by the radar) and its blip.
Canvas radar() {
  Canvas c(256, 256);
  c.fill(circle(128, 128, 126), {0.05, 0.2, 0.1, 0.75});
  // Rings at 42 and 84 divide the disc's radius of 126 into equal thirds.
  for (double r : {42.0, 84.0}) c.fill(ring(128, 128, r - 1.5, r + 1.5), {0.4, 1, 0.5, 0.45});
  c.fill(ring(128, 128, 120, 126), {0.6, 1, 0.7, 0.9});
  c.fill(segment(128, 8, 128, 248, 2), {0.4, 1, 0.5, 0.3});
  c.fill(segment(8, 128, 248, 128, 2), {0.4, 1, 0.5, 0.3});
  return c;
}

Canvas blip() {
  Canvas c(32, 32);
  c.fill(circle(16, 16, 15), kWhite);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument the folder comes from a macro that the build has to define.
  fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(MARLOWICK_ASSET_DIR);
  // Existing folders are fine; a folder that cannot be created throws, ending the run before
  // anything is written.
  fs::create_directories(root / "sounds");
  fs::create_directories(root / "textures");
  bool ok = true;
  auto sound = [&](const char* name, const Samples& s) {
    bool good = writeWav(root / "sounds" / (std::string(name) + ".wav"), s);
    std::printf("%s sounds/%s.wav (%.2f s)\n", good ? "wrote" : "FAILED", name, double(s.size()) / kRate);
    // One failure is remembered while the remaining files are still written, and main then returns
    // 1.
    ok = ok && good;
  };
  auto texture = [&](const char* name, const Canvas& c) {
    bool good = c.save(root / "textures" / (std::string(name) + ".png"));
    std::printf("%s textures/%s.png (%dx%d)\n", good ? "wrote" : "FAILED", name, c.w, c.h);
    ok = ok && good;
  };
  sound("engine", engineHum());
  sound("horn", horn());
  sound("click", click());
  sound("typing", typing());
  sound("water", water());
  sound("warning", warning());
  sound("success", success());
  sound("menu_music", menuMusic());
  sound("goal", goal());

  texture("steering", steering());
  texture("gas", pedal(128, 192, kGreen));
  texture("brake", pedal(192, 128, kRed));
  texture("gear_forward", gear(true));
  texture("gear_reverse", gear(false));
  texture("left", arrow(false));
  texture("right", arrow(true));
  texture("lock", lock());
  texture("button", button());
  texture("fix", craneButton(false));
  texture("unfix", craneButton(true));
  texture("cam_outside", cameraButton(false));
  texture("cam_inside", cameraButton(true));
  texture("panel", panel());
  texture("levelbutton", levelButton());
  texture("levelbutton_locked", lockedLevelButton());
  texture("ad", ad());
  texture("logo", logo());
  texture("radar", radar());
  texture("blip", blip());
  return ok ? 0 : 1;
}
