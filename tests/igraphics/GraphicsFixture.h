#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessBackend.h"
#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"
#include "TempFolder.h"

// A small delegate with one parameter of each kind the editor uses, recording what the
// framework tells it. Edits from the editor are stored in the parameters.
enum ETestParams
{
  kGain,   // -60..12 dB, step 0.1, default 0
  kMode,   // five named values
  kSwitch, // off / on
  kSteps,  // 0..4 in whole steps
  kNumTestParams
};

class TestDelegate : public iplug::igraphics::IGEditorDelegate
{
public:
  TestDelegate();

  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void PopupHostContextMenuForParam(int paramIdx, float x, float y) override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;

  // Every opening makes a context of width x height layout units (counted in mNContextsMade)
  // that looks for resources in folder only.
  void MakeGraphicsIn(const std::string& folder, int width, int height);

  // "begin 1", "send 1", "end 1", "host menu 1" in the order they came.
  std::vector<std::string> mEvents;
  int mNUIChanges = 0;
  int mNContextsMade = 0;
};

// The bytes of a PNG of width x height pixels whose frames, stacked vertically, are filled with
// one colour each (the last frame takes any rows left over).
std::vector<unsigned char> PNGBytes(int width, int height,
                                    const std::vector<iplug::igraphics::IColor>& frameColors);
// Writes such a PNG to a file.
void WritePNG(const std::string& path, int width, int height,
              const std::vector<iplug::igraphics::IColor>& frameColors);
std::vector<unsigned char> ReadBytes(const std::string& path);

// Resources embedded in the test executable, found by FindTestResource (type and name compared
// without regard to case), which a context takes as its module's resources. What
// EmbedTestResource adds keeps its address for the whole run, as a module's table does;
// ForgetTestResources hides everything added so far.
void EmbedTestResource(const std::string& type, const std::string& name,
                       std::vector<unsigned char> bytes);
void ForgetTestResources();
const iplug::EmbeddedResource* FindTestResource(const char* type, const char* name);

// The editor's TrueType font file, for text tests.
std::string FontPath();

// An editor of 100 x 80 layout units opened offscreen through the delegate, looking for
// resources in its own temporary folder only (or, once given FindTestResource, among the test
// resources, which are forgotten after the test).
class GraphicsTest : public testing::Test
{
protected:
  static constexpr int kWidth = 100;
  static constexpr int kHeight = 80;

  GraphicsTest();
  ~GraphicsTest() override;

  iplug::igraphics::IGraphics& G() { return *mDelegate.GetUI(); }
  iplug::igraphics::HeadlessBackend& Screen();
  iplug::igraphics::IColor Pixel(int x, int y) { return Screen().GetPixel(x, y); }
  // Attaches a background of one opaque colour over the whole editor and draws a frame.
  void AttachPlainBackground(const iplug::igraphics::IColor& color);
  // Press, drag by (dX, dY) in the given number of steps, release; positions in layout units.
  void Drag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod = {},
            int steps = 1);
  void Click(float x, float y, const iplug::igraphics::IMouseMod& mod = {});

  TempFolder mFolder;
  TestDelegate mDelegate;
};

// Fills its rectangle (or another area, to show clipping) with one colour, counting its draws.
class PaintControl : public iplug::igraphics::IControl
{
public:
  PaintControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IColor& color,
               int paramIdx = iplug::igraphics::kNoParameter,
               const iplug::igraphics::IRECT& paintArea = {})
    : IControl(bounds, paramIdx)
    , mColor(color)
    , mPaintArea(paintArea)
  {
  }
  void Draw(iplug::igraphics::IGraphics& g) override
  {
    ++mNDraws;
    g.FillRect(mColor, mPaintArea.Empty() ? mRECT : mPaintArea, &mBlend);
  }
  // Lets tests open the value entry for it.
  void EnablePrompt() { mDisablePrompt = false; }

  iplug::igraphics::IColor mColor;
  iplug::igraphics::IRECT mPaintArea;
  int mNDraws = 0;
};

// True when two colours differ by at most tolerance in every channel.
testing::AssertionResult Near(const iplug::igraphics::IColor& actual,
                              const iplug::igraphics::IColor& expected, int tolerance = 2);
