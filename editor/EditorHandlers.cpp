// The plug-in's editor-side handlers: its reaction to parameter changes and its idle tick.
#include <cmath>
#include <sstream>
#include <string>

#include "ECtrlTags.h"
#include "IGraphics.h"
#include "ITextControl.h"
#include "Veltoran.h"

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ITextControl;

namespace
{

constexpr float kFeetPerMs = 1.125f;
constexpr float kMetresPerMs = 0.343f;

// Fixed notation, one decimal, in the stream's default locale; an exact tie goes to the even
// digit (11.25 gives "11.2").
std::string OneDecimal(float value)
{
  std::ostringstream text;
  text.setf(std::ios::fixed, std::ios::floatfield);
  text.precision(1);
  text << static_cast<double>(value);
  return text.str();
}

// How far sound travels in the band's advance: "(11.2Ft / 3.4M)" for -10 ms. Both distances
// are made non-negative, so that an advance of 0, negative zero included, shows no minus sign.
std::string DistanceText(float advanceMs)
{
  const float feet = std::fabs(kFeetPerMs * advanceMs);
  const float metres = std::fabs(advanceMs * kMetresPerMs);
  std::string text("(");
  text.append(OneDecimal(feet)).append("Ft / ").append(OneDecimal(metres)).append("M)");
  return text;
}

void ShowDistance(IGraphics& g, int readoutTag, float advanceMs)
{
  if (auto* pReadout = dynamic_cast<ITextControl*>(g.GetControlWithTag(readoutTag)))
  {
    pReadout->SetStr(DistanceText(advanceMs).c_str());
    pReadout->SetDirty(false);
  }
}

// Of a band's two advance sliders, which lie on the same spot, only the live one shows.
void ShowLiveSlider(IGraphics& g, int slider15, int slider50, int range)
{
  g.HideControl(slider15, range != 0);
  g.HideControl(slider50, range == 0);
}

// What means nothing without two bands, in this order; the mask covers the high band's region.
void EnableSplitBandControls(IGraphics& g, bool split)
{
  for (const int paramIdx : {kAheadHigh15, kAheadHigh50, kFreq, kHighTrim, kSoloL, kSoloH, kPolH})
    g.DisableControl(paramIdx, !split);
  if (IControl* pMask = g.GetControlWithTag(kCtrlTagMask))
    pMask->Hide(split);
}

} // namespace

// Shows the parameter values as they stand, without waiting for a block: a readout shows the
// band's live advance whichever of its two advance parameters changed.
void Veltoran::OnParamChangeUI(int paramIdx, iplug::EParamSource source)
{
  (void)source;
  IGraphics* pGraphics = GetUI();
  if (!pGraphics || !mLayoutDone)
    return;
  IGraphics& g = *pGraphics;
  switch (paramIdx)
  {
    case kAheadLow15:
    case kAheadLow50:
      ShowDistance(g, kCtrlTagLowDistance, LiveAdvanceMs(kLowBand));
      break;
    case kAheadHigh15:
    case kAheadHigh50:
      ShowDistance(g, kCtrlTagHighDistance, LiveAdvanceMs(kHighBand));
      break;
    case kSplitBand:
      EnableSplitBandControls(g, Value(kSplitBand) != 0.);
      break;
    case kLowsRange:
      ShowLiveSlider(g, kAheadLow15, kAheadLow50, static_cast<int>(Value(kLowsRange)));
      ShowDistance(g, kCtrlTagLowDistance, LiveAdvanceMs(kLowBand));
      break;
    case kHighsRange:
      ShowLiveSlider(g, kAheadHigh15, kAheadHigh50, static_cast<int>(Value(kHighsRange)));
      ShowDistance(g, kCtrlTagHighDistance, LiveAdvanceMs(kHighBand));
      break;
    default:
      break;
  }
}

// A mono instance processes every block as Normal (ProcessBlock); here the Mode parameter, the
// host and the editor are brought to agree, and the Mode control is locked.
void Veltoran::OnIdle()
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics)
    return;
  if (mStereoIn.load(std::memory_order_relaxed))
  {
    pGraphics->DisableControl(kMode, false);
    return;
  }
  pGraphics->DisableControl(kMode, true);
  if (GetParam(kMode)->Value() == 0.)
    return;
  SendParameterValueFromUI(kMode, 0.);
  SendCurrentParamValuesFromDelegate();
}
