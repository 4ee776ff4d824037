#pragma once

#include <algorithm>
#include <cmath>

namespace iplug::igraphics
{

// A rectangle in layout units: left, top, right, bottom. Right and bottom lie outside it: a
// point is inside when L <= x < R and T <= y < B.
struct IRECT
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  static constexpr IRECT MakeXYWH(float x, float y, float w, float h)
  {
    return IRECT(x, y, x + w, y + h);
  }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  // The middle, horizontally and vertically.
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }

  constexpr bool Empty() const { return !(R > L && B > T); }
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  constexpr bool Intersects(const IRECT& r) const
  {
    return !Empty() && !r.Empty() && r.L < R && L < r.R && r.T < B && T < r.B;
  }

  constexpr bool operator==(const IRECT&) const = default;

  // Widened by padding on every side (narrowed for a negative padding).
  constexpr IRECT GetPadded(float padding) const
  {
    return IRECT(L - padding, T - padding, R + padding, B + padding);
  }

  // A rectangle of w by h with the same middle.
  constexpr IRECT GetCentredInside(float w, float h) const
  {
    return IRECT(MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h);
  }

  constexpr IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }

  constexpr IRECT GetScaled(float scale) const
  {
    return IRECT(L * scale, T * scale, R * scale, B * scale);
  }

  // The smallest rectangle of whole units that contains this one.
  IRECT GetPixelAligned() const
  {
    return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B));
  }

  // The part that lies inside r; empty when they do not meet.
  constexpr IRECT Intersect(const IRECT& r) const
  {
    return IRECT(std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B));
  }
};

} // namespace iplug::igraphics
