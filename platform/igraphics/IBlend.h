#pragma once

#include <algorithm>

#include "IGraphicsConstants.h"

namespace iplug::igraphics
{

// How a drawing is blended: the method and a weight 0..1 that multiplies its opacity.
// A disabled control draws with weight 0.25.
struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  constexpr IBlend() = default;
  constexpr explicit IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(weight) {}
};

// The opacity factor of an optional blend: 1 without one.
inline float BlendWeight(const IBlend* pBlend)
{
  return pBlend ? std::clamp(pBlend->mWeight, 0.f, 1.f) : 1.f;
}

} // namespace iplug::igraphics
