/*
 * Gives the window tests their shared tools: a picture of the editor drawn headless, the
 * comparison that reports where pictures differ, leak checks over the run loop, the server's
 * client resources and this process's file descriptors, and pointer helpers that take layout
 * points. WindowTest builds its members in declaration order. The run loop and the plug-in
 * instance must therefore exist before the EditorWindow that refers to both.
 */
#include "WindowFixture.h"

#include <dirent.h>

#include "HeadlessBackend.h"
#include "HostAudioThread.h"
#include "IGraphics.h"
#include "Pictures.h"
#include "WindowTestEffect.h"

using namespace Steinberg;
using vst3host::X11Image;

vst3host::X11Image HeadlessPicture(float drawScale)
{
  // The effect reads the test bundle's images and font, so the headless editor draws with the same
  // resources as the bundle in the window.
  WindowTestEffect* pEffect = new WindowTestEffect(std::string(WINDOW_TEST_BUNDLE) + "/Contents/Resources");
  pEffect->OpenWindow(nullptr);
  iplug::igraphics::IGraphics& g = *pEffect->GetUI();
  // The layout size is kept and only the draw scale changes, so at 1.5 the 468-unit-wide layout
  // gives 702 pixels.
  g.Resize(g.Width(), g.Height(), drawScale);
  g.DrawDirty();
  const auto& screen = *static_cast<iplug::igraphics::HeadlessBackend*>(g.GetBackend());
  X11Image picture;
  picture.width = screen.PixelWidth();
  picture.height = screen.PixelHeight();
  for (int y = 0; y < picture.height; ++y)
  {
    for (int x = 0; x < picture.width; ++x)
    {
      // As the window shows it: over black (a half-covered edge row at a fractional scale).
      const iplug::igraphics::IColor c = screen.GetPixel(x, y);
      // Premultiplies with rounding. A red of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      auto overBlack = [&c](int channel) { return static_cast<uint32_t>((channel * c.A + 127) / 255); };
      picture.pixels.push_back(overBlack(c.R) << 16 | overBlack(c.G) << 8 | overBlack(c.B));
    }
  }
  pEffect->CloseWindow();
  // The effect is released rather than deleted, following its reference count.
  pEffect->release();
  return picture;
}

testing::AssertionResult PicturesMatch(const X11Image& actual, const X11Image& expected,
                                       int tolerance, double allowedFraction)
{
  const std::optional<PixelDifferences> differences = ComparePictures(actual, expected, tolerance);
  if (!differences)
    return testing::AssertionFailure() << "size " << actual.width << " x " << actual.height
                                       << " instead of " << expected.width << " x "
                                       << expected.height;
  // With the default fraction of 0, only a count of zero passes.
  if (differences->count <= allowedFraction * static_cast<double>(actual.pixels.size()))
    return testing::AssertionSuccess();
  const size_t first = differences->first;
  return testing::AssertionFailure()
         << differences->count << " of " << actual.pixels.size() << " pixels differ, the first at ("
         << first % actual.width << ", " << first / actual.width << "): " << std::hex
         << actual.pixels[first] << " instead of " << expected.pixels[first];
}

testing::AssertionResult NothingLeftOn(const vst3host::RunLoop& runLoop)
{
  if (runLoop.GetEventHandlerCount() == 0 && runLoop.GetTimerCount() == 0)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << runLoop.GetEventHandlerCount() << " handlers and "
                                     << runLoop.GetTimerCount() << " timers left";
}

namespace
{

int OpenFileDescriptors()
{
  int count = 0;
  // The count includes "." and ".." and the descriptor that opendir itself holds. These appear in
  // both counts, so only their difference matters.
  if (DIR* pDir = opendir("/proc/self/fd"))
  {
    while (readdir(pDir))
      ++count;
    closedir(pDir);
  }
  return count;
}

} // namespace

void ExpectOpeningsLeaveNothing(vst3host::PluginInstance& plugin, vst3host::EditorWindow& editor,
                                vst3host::RunLoop& runLoop, X11Driver& driver)
{
  bundletest::HostAudioThread audio(plugin.GetProcessor(), 2, 256);
  // The first opening loads what stays for the process (fonts, the shared images).
  ASSERT_TRUE(editor.Open());
  editor.Settle();
  EXPECT_EQ(editor.Close(), 0u);
  const X11Driver::Resources before = driver.CountResources();
  const int fdsBefore = OpenFileDescriptors();

  for (int cycle = 0; cycle < 50; ++cycle)
  {
    ASSERT_TRUE(editor.Open()) << cycle;
    editor.Settle(std::chrono::milliseconds(20));
    // Cycles 0, 10, 20, 30 and 40 press the slider, five times in all.
    if (cycle % 10 == 0)
    {
      // A slider press hides the pointer: the window's cursor resources come and go too.
      const std::array<int, 2> slider = editor.RootPoint(250.f, 35.f);
      driver.MoveTo(slider[0], slider[1]);
      driver.Press(1);
      editor.Settle(std::chrono::milliseconds(20));
      driver.Release(1);
      editor.Settle(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(editor.Close(), 0u) << cycle;
    EXPECT_TRUE(editor.Parent().GetChildren().empty()) << cycle;
  }
  // The audio thread stops before the checks, so it cannot hold resources while they are counted.
  audio.Stop();
  EXPECT_EQ(audio.Failures(), 0);
  EXPECT_GT(audio.Blocks(), 0);

  EXPECT_TRUE(NothingLeftOn(runLoop));
  const X11Driver::Resources after = driver.CountResources();
  EXPECT_EQ(after.clients, before.clients);
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.pixmaps, before.pixmaps);
  EXPECT_EQ(after.total, before.total);
  EXPECT_EQ(OpenFileDescriptors(), fdsBefore);
}

WindowTest::WindowTest(const std::string& bundle)
  : mModule(bundle)
  , mPlugin(std::make_unique<vst3host::PluginInstance>(mModule, mModule.FindAudioEffect().cid))
  , mEditor(*mPlugin, mRunLoop)
{
}

// Layout units times the draw scale give the view's pixels, which RootPoint then places on the
// root window.
std::array<int, 2> WindowTest::Root(float x, float y, float drawScale) const
{
  return mEditor.RootPoint(x * drawScale, y * drawScale);
}

void WindowTest::MoveTo(float x, float y, float drawScale)
{
  const auto point = Root(x, y, drawScale);
  mDriver.MoveTo(point[0], point[1]);
  mEditor.Settle(std::chrono::milliseconds(20));
}

void WindowTest::Click(float x, float y, int button)
{
  MoveTo(x, y);
  mDriver.Press(button);
  mDriver.Release(button);
  mEditor.Settle();
}

void WindowTest::Drag(float x, float y, float dX, float dY, int steps)
{
  MoveTo(x, y);
  mDriver.Press(1);
  mEditor.Settle(std::chrono::milliseconds(20));
  // With steps 4 and dX 40, the pointer moves to x + 10, + 20, + 30 and + 40, so the last move
  // lands exactly on the target.
  for (int i = 1; i <= steps; ++i)
    MoveTo(x + dX * i / steps, y + dY * i / steps);
  mDriver.Release(1);
  mEditor.Settle();
}
