/*
 * Builds the test effect with three parameters and two presets. Its graphics factory and layout
 * closures give it an editor that the framework builds on demand. A change to the Gain parameter
 * refreshes the tagged text control whenever the editor is open. ProcessBlock scales every output
 * channel by the Gain in decibels, converted to a linear factor.
 */
#include "WindowTestEffect.h"

#include <cmath>
#include <string>

#include "IBKnobControl.h"
#include "IBSliderControl.h"
#include "IBSwitchControl.h"
#include "IGraphicsLinux.h"
#include "ITextControl.h"

using namespace iplug::igraphics;

namespace
{

iplug::Config MakeTestConfig()
{
  return iplug::Config(kNumWindowTestParams, 2, "1-1 2-2", "WindowTest", "WindowTest", "Maker",
                       0x10000, 0x57546566, 0x57716E6F, 0, false, false, false, false, 0, true,
                       WindowTestEffect::kEditorWidth, WindowTestEffect::kEditorHeight, 234, 936,
                       169, 678, false, "com.maker.windowtest");
}

// A knob whose double click opens the value entry, as the editor's knobs do.
class PromptKnob final : public IBKnobControl
{
public:
  PromptKnob(const IRECT& bounds, const IBitmap& bitmap, int paramIdx)
    : IBKnobControl(bounds, bitmap, paramIdx)
  {
    // The base knob's value entry is switched on here, so the double click below can open it.
    mDisablePrompt = false;
  }
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override
  {
    (void)mod;
    // The entry opens for the value index found at the click position.
    PromptUserInput(GetValIdxForPos(x, y));
  }
};

} // namespace

WindowTestEffect::WindowTestEffect(const std::string& resourceFolder)
  : IPlugVST3(iplug::InstanceInfo{}, MakeTestConfig())
  , mResourceFolder(resourceFolder)
{
  GetParam(kTestGain)->InitDouble("Gain", 0., -12., 12., 0.1, "dB");
  GetParam(kTestDelay)->InitDouble("Delay", 5., 0., 15., 0.01, "ms");
  GetParam(kTestSwitch)->InitBool("Switch", false, "", 0, "", "Off", "On");
  MakeDefaultPreset("Flat");
  // The "Loud" preset sets two parameters: Gain to 6 dB and the switch to on.
  MakePresetFromNamedParams("Loud", 2, kTestGain, 6., kTestSwitch, 1.);

  mMakeGraphicsFunc = [this]() {
    // Editor at the design size, 60 frames per second and draw scale 1.
    IGraphics* pGraphics = new IGraphicsLinux(*this, kEditorWidth, kEditorHeight, 60, 1.f);
    // An empty folder leaves the framework's own resource lookup in place.
    if (!mResourceFolder.empty())
      pGraphics->SetResourcePaths({mResourceFolder});
    return pGraphics;
  };
  mLayoutFunc = [this](IGraphics* pGraphics) { LayoutEditor(pGraphics); };
}

void WindowTestEffect::LayoutEditor(IGraphics* pGraphics)
{
  IGraphics& g = *pGraphics;
  g.AttachBackground("Background.png");
  g.LoadFont("Poppins-Medium", "Poppins-Medium.ttf");
  // The corner handle of 17 scales the drawing instead of relaying it out.
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 17.f);
  const IBitmap knob = g.LoadBitmap("Knob.png", 100);
  g.AttachControl(new PromptKnob(IRECT(32.f, 38.f, 89.f, 118.f), knob, kTestGain));
  const IBitmap handle = g.LoadBitmap("Slider.png");
  const IBitmap track = g.LoadBitmap("SliderBkg.png");
  g.AttachControl(new IBSliderControl(166.f, 22.f, 212.f, handle, track, kTestDelay, kHorizontal, 1.0));
  g.AttachControl(new IBSwitchControl(50.f, 156.f, g.LoadBitmap("Btn.png", 2), kTestSwitch));
  g.AttachControl(new ITextControl(IRECT(228.f, 164.f, 316.f, 179.f), "",
                                   IText(15.f, COLOR_WHITE, "Poppins-Medium")),
                  kTagGainText);
  // These limits bound every draw scale the handle or the host can set.
  g.mMinScale = kMinScale;
  g.mMaxScale = kMaxScale;
  g.EnableTooltips(true);
}

void WindowTestEffect::OnParamChangeUI(int paramIdx, iplug::EParamSource source)
{
  (void)source;
  IGraphics* pGraphics = GetUI();
  // Other parameters, and calls made while no editor exists, change nothing.
  if (paramIdx != kTestGain || !pGraphics)
    return;
  if (auto* pText = static_cast<ITextControl*>(pGraphics->GetControlWithTag(kTagGainText)))
  {
    WDL_String display;
    GetParam(kTestGain)->GetDisplay(display);
    pText->SetStr((std::string(display.Get()) + " dB").c_str());
  }
}

void WindowTestEffect::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  // Decibels to a linear factor: 6 dB gives 10^0.3 ≈ 1.995, and 0 dB gives 1.
  const double gain = std::pow(10.0, GetParam(kTestGain)->Value() / 20.0);
  for (int ch = 0; ch < MaxNChannels(iplug::kOutput); ++ch)
  {
    for (int i = 0; i < nFrames; ++i)
      outputs[ch][i] = gain * inputs[ch][i];
  }
}
