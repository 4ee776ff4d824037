// The editor, offscreen, on the built bundle's images and font; built a second time with the AAX
// build (veltoran_aax_bench), whose editor takes its images, all at double resolution, and its
// font from its module and searches no folder.
//
// BM_EditorFullRedraw/S: every control drawn, at S pixels per layout unit (1, 2).
// BM_EditorFullRedrawAtDrawScale/P: the same at draw scale P / 100 (67, 100, 150) on a screen of
// scale 1.
// BM_EditorDirtyControl: one knob's value changed and only it drawn again, at scale 1.
// BM_EditorOpen: a context made, laid out, every value shown and a first frame drawn, while
// another instance's editor holds the decoded images (warm), or with none open (cold: every
// image decoded again). BM_EditorImageMemory/N/S: the bytes of decoded images that N instances
// with their editors open at scale S hold together (imageBytes), shared between them.

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "HeadlessBackend.h"
#include "IBSliderControl.h"
#include "IBitmapBase.h"
#include "IGraphics.h"
#include "Veltoran.h"

using namespace iplug::igraphics;

namespace
{

// An instance with every parameter delivered, whose editor finds the bundle's resources.
std::unique_ptr<Veltoran> MakeInstance()
{
  auto plug = std::make_unique<Veltoran>(iplug::InstanceInfo{});
  plug->OnParamReset(iplug::kReset);
  auto makeGraphics = plug->mMakeGraphicsFunc;
  plug->mMakeGraphicsFunc = [makeGraphics]() {
    IGraphics* pGraphics = makeGraphics();
    pGraphics->SetResourcePaths({VELTORAN_BUNDLE_RESOURCES});
    return pGraphics;
  };
  return plug;
}

// Opens the editor at the screen scale and draws its first frame.
IGraphics& OpenEditor(Veltoran& plug, float screenScale = 1.f)
{
  plug.OpenWindow(nullptr);
  IGraphics& g = *plug.GetUI();
  if (screenScale != 1.f)
    g.AttachBackend(std::make_unique<HeadlessBackend>(screenScale));
  g.DrawDirty();
  return g;
}

void BM_EditorFullRedraw(benchmark::State& state)
{
  auto plug = MakeInstance();
  IGraphics& g = OpenEditor(*plug, static_cast<float>(state.range(0)));
  for (auto _ : state)
  {
    g.SetAllControlsDirty();
    g.DrawDirty();
  }
}
BENCHMARK(BM_EditorFullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_EditorFullRedrawAtDrawScale(benchmark::State& state)
{
  auto plug = MakeInstance();
  IGraphics& g = OpenEditor(*plug);
  g.Resize(g.Width(), g.Height(), static_cast<float>(state.range(0)) / 100.f);
  for (auto _ : state)
  {
    g.SetAllControlsDirty();
    g.DrawDirty();
  }
}
BENCHMARK(BM_EditorFullRedrawAtDrawScale)
  ->Arg(67)
  ->Arg(100)
  ->Arg(150)
  ->Unit(benchmark::kMicrosecond);

void BM_EditorDirtyControl(benchmark::State& state)
{
  auto plug = MakeInstance();
  OpenEditor(*plug);
  double value = 0.;
  for (auto _ : state)
  {
    value = value > 0.5 ? 0.25 : 0.75;
    plug->SendParameterValueFromDelegate(kIOTrim, value, true);
    plug->GetUI()->DrawDirty();
  }
}
BENCHMARK(BM_EditorDirtyControl)->Unit(benchmark::kMicrosecond);

void BM_EditorOpen(benchmark::State& state)
{
  const bool warm = state.range(0) != 0;
  auto holder = MakeInstance();
  if (warm)
    OpenEditor(*holder);
  auto plug = MakeInstance();
  for (auto _ : state)
  {
    OpenEditor(*plug);
    state.PauseTiming();
    plug->CloseWindow();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorOpen)->ArgName("warm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every decoded image that the open editors draw from, each counted once.
std::set<const APIBitmap*> ImagesInUse(const std::vector<std::unique_ptr<Veltoran>>& plugs)
{
  std::set<const APIBitmap*> images;
  for (const auto& plug : plugs)
  {
    plug->GetUI()->ForAllControls([&images](IControl& control) {
      if (const auto* pBitmaps = dynamic_cast<const IBitmapBase*>(&control))
        images.insert(pBitmaps->GetBitmap().GetAPIBitmap());
      if (const auto* pSlider = dynamic_cast<const IBSliderControl*>(&control))
        images.insert(pSlider->GetTrackBitmap().GetAPIBitmap());
    });
  }
  return images;
}

void BM_EditorImageMemory(benchmark::State& state)
{
  std::vector<std::unique_ptr<Veltoran>> plugs;
  for (int i = 0; i < state.range(0); ++i)
  {
    plugs.push_back(MakeInstance());
    OpenEditor(*plugs.back(), static_cast<float>(state.range(1)));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(ImagesInUse(plugs));
  double bytes = 0.;
  for (const APIBitmap* pImage : ImagesInUse(plugs))
    bytes += 4. * pImage->PixelWidth() * pImage->PixelHeight();
  state.counters["imageBytes"] = bytes;
  state.counters["images"] = static_cast<double>(APIBitmap::NLoaded());
}
BENCHMARK(BM_EditorImageMemory)
  ->ArgNames({"editors", "scale"})
  ->ArgsProduct({{1, 10}, {1, 2}})
  ->Iterations(1);

} // namespace
