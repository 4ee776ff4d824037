/*
 * Supports the editor tests with four pieces: a delegate that logs what the framework asks of the
 * host and stores edits in its parameters, PNGs drawn with cairo into memory or onto disk, a
 * process-wide table of embedded test resources, and a fixture that opens an offscreen editor and
 * replays mouse gestures. GraphicsTest's constructor sets the delegate's factory with
 * MakeGraphicsIn before calling OpenWindow, so the context it opens uses the test's own folder.
 * Embedded resources are only ever appended and flagged, never removed, so each pointer
 * FindTestResource has returned stays valid for the rest of the run.
 */
#include "GraphicsFixture.h"

#include <cairo.h>

#include <strings.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>

#include "IGraphicsLinux.h"

using namespace iplug::igraphics;

TestDelegate::TestDelegate() : IGEditorDelegate(kNumTestParams)
{
  GetParam(kGain)->InitDouble("Gain", 0., -60., 12., 0.1, "dB");
  // Five named values, stored as the indices 0 to 4.
  GetParam(kMode)->InitEnum("Mode", 0, 5, "", 0, "", "Normal", "Mid", "Side", "Left", "Right");
  GetParam(kSwitch)->InitBool("Switch", false, "", 0, "", "Off", "On");
  // The stepped flag keeps values on whole steps: 0, 1, 2, 3 and 4.
  GetParam(kSteps)->InitDouble("Steps", 0., 0., 4., 1., "", iplug::IParam::kFlagStepped);
}

void TestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  // The event is logged, the value stored, and then OnParamChangeUI is called, so an edit from the
  // editor also raises mNUIChanges by one.
  mEvents.push_back("send " + std::to_string(paramIdx));
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  OnParamChangeUI(paramIdx, iplug::kUI);
}

void TestDelegate::BeginInformHostOfParamChange(int paramIdx)
{
  mEvents.push_back("begin " + std::to_string(paramIdx));
}

void TestDelegate::EndInformHostOfParamChange(int paramIdx)
{
  mEvents.push_back("end " + std::to_string(paramIdx));
}

void TestDelegate::PopupHostContextMenuForParam(int paramIdx, float x, float y)
{
  (void)x;
  (void)y;
  mEvents.push_back("host menu " + std::to_string(paramIdx));
}

void TestDelegate::OnParamChangeUI(int paramIdx, iplug::EParamSource source)
{
  (void)paramIdx;
  (void)source;
  // Counts every call whatever its source, so after an opening the count shows how many parameters
  // were sent to the new context.
  ++mNUIChanges;
}

void TestDelegate::MakeGraphicsIn(const std::string& folder, int width, int height)
{
  // folder, width and height are captured by value, so the factory still works after the caller's
  // string is gone, but the captured this means the delegate must outlive the factory. Each call
  // builds a new context at 60 frames per second and scale 1, and each call is counted.
  mMakeGraphicsFunc = [this, folder, width, height]() {
    ++mNContextsMade;
    IGraphics* pGraphics = new IGraphicsLinux(*this, width, height, 60, 1.f);
    pGraphics->SetResourcePaths({folder});
    return pGraphics;
  };
}

std::vector<unsigned char> PNGBytes(int width, int height, const std::vector<IColor>& frameColors)
{
  cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(pSurface);
  const int n = static_cast<int>(frameColors.size());
  // Integer division leaves any spare rows to the last frame: height 7 with three colours gives
  // frames of 2, 2 and 3 rows. With no colours the loop never runs and no frame is filled.
  const int frameHeight = n > 0 ? height / n : height;
  for (int i = 0; i < n; ++i)
  {
    const IColor& c = frameColors[static_cast<size_t>(i)];
    // cairo takes each channel from 0 to 1, while IColor holds 0 to 255.
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
    const int top = i * frameHeight;
    cairo_rectangle(cr, 0, top, width, i == n - 1 ? height - top : frameHeight);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::vector<unsigned char> bytes;
  // A lambda with no capture converts to the plain function pointer cairo asks for, and the bytes
  // vector reaches it through closure.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* pBytes = static_cast<std::vector<unsigned char>*>(closure);
    pBytes->insert(pBytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_write_to_png_stream(pSurface, append, &bytes);
  cairo_surface_destroy(pSurface);
  return bytes;
}

void WritePNG(const std::string& path, int width, int height, const std::vector<IColor>& frameColors)
{
  const std::vector<unsigned char> bytes = PNGBytes(width, height, frameColors);
  // The temporary stream is flushed and closed when this statement ends, so the file is complete
  // before WritePNG returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file, and a file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace
{

struct TestResource
{
  std::string type;
  std::string name;
  std::vector<unsigned char> bytes;
  // Points into type, name and bytes of the same entry, so it is only valid while that entry stays
  // where it is.
  iplug::EmbeddedResource resource;
  bool forgotten = false;
};

std::deque<TestResource>& TestResources()
{
  // A function-local static is built on first use and shared by every test in the process.
  static std::deque<TestResource> resources;
  return resources;
}

} // namespace

void EmbedTestResource(const std::string& type, const std::string& name,
                       std::vector<unsigned char> bytes)
{
  // emplace_back on a deque never moves the existing elements. The pointers are filled in only
  // once the entry is in its final place, because pointers taken from a temporary would dangle as
  // soon as it was gone.
  TestResource& added =
    TestResources().emplace_back(TestResource{type, name, std::move(bytes), {}});
  added.resource = {added.type.c_str(), added.name.c_str(), added.bytes.data(), added.bytes.size()};
}

void ForgetTestResources()
{
  // Entries are only flagged as forgotten, so pointers handed out earlier still point at live
  // data.
  for (TestResource& resource : TestResources())
    resource.forgotten = true;
}

const iplug::EmbeddedResource* FindTestResource(const char* type, const char* name)
{
  // Searches in the order entries were added, and the first entry that is not forgotten and
  // matches wins. strcasecmp ignores case, so "KNOB.PNG" matches "Knob.png".
  for (const TestResource& resource : TestResources())
  {
    if (!resource.forgotten && strcasecmp(resource.type.c_str(), type) == 0 &&
        strcasecmp(resource.name.c_str(), name) == 0)
      return &resource.resource;
  }
  return nullptr;
}

std::string FontPath() { return VELTORAN_TEST_FONT; }

GraphicsTest::GraphicsTest()
{
  // MakeGraphicsIn has to come before OpenWindow, since the opening builds its context with that
  // factory. mFolder is declared before mDelegate, so the folder's path already exists at this
  // point.
  mDelegate.MakeGraphicsIn(mFolder.Path(), kWidth, kHeight);
  mDelegate.OpenWindow(nullptr);
}

// The destructor body runs before the members are destroyed, so the resources are forgotten before
// the delegate tears down its context.
GraphicsTest::~GraphicsTest() { ForgetTestResources(); }

// The static_cast assumes that the context's backend is a HeadlessBackend.
HeadlessBackend& GraphicsTest::Screen() { return *static_cast<HeadlessBackend*>(G().GetBackend()); }

void GraphicsTest::AttachPlainBackground(const IColor& color)
{
  WritePNG(mFolder.File("Plain.png"), kWidth, kHeight, {color});
  G().AttachBackground("Plain.png");
  // A first frame is drawn here, so in the tests that follow DrawDirty only reports what they
  // themselves make dirty.
  G().DrawDirty();
}

void GraphicsTest::Drag(float x, float y, float dX, float dY, const IMouseMod& mod, int steps)
{
  IMouseMod held = mod;
  // The left button is always set, whatever mod holds, so the gesture counts as a left-button
  // drag.
  held.L = true;
  G().OnMouseDown(x, y, held);
  for (int i = 1; i <= steps; ++i)
    G().OnMouseDrag(x + dX * i / steps, y + dY * i / steps, dX / steps, dY / steps, held);
  G().OnMouseUp(x + dX, y + dY, held);
}

void GraphicsTest::Click(float x, float y, const IMouseMod& mod)
{
  // Unlike Drag, Click does not set the left button, so mod decides which button is pressed.
  G().OnMouseDown(x, y, mod);
  G().OnMouseUp(x, y, mod);
}

testing::AssertionResult Near(const IColor& actual, const IColor& expected, int tolerance)
{
  // The bound is inclusive and each channel is checked on its own, so with tolerance 2 a
  // difference of exactly 2 still passes.
  auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.A, expected.A) && close(actual.R, expected.R) && close(actual.G, expected.G) &&
      close(actual.B, expected.B))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "colour (a" << actual.A << " r" << actual.R << " g" << actual.G << " b" << actual.B
         << ") instead of (a" << expected.A << " r" << expected.R << " g" << expected.G << " b"
         << expected.B << ")";
}
