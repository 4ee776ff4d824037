// The AAX build's editor, offscreen, on the images and font embedded in its module.
//
// BM_AAXEditorFullRedraw/P: every control drawn at draw scale P / 100 (67, 100, 150), each image
// drawn from its double-resolution copy, the only one the module carries.
// BM_AAXEditorOpen: a context made, laid out, every value shown and a first frame drawn, while
// another instance's editor holds the decoded images (warm), or with none open (cold: every
// image decoded again from the module's bytes).

#include <benchmark/benchmark.h>

#include <memory>

#include "IGraphics.h"
#include "Veltoran.h"

using namespace iplug::igraphics;

namespace
{

std::unique_ptr<Veltoran> MakeInstance()
{
  auto plug = std::make_unique<Veltoran>(iplug::InstanceInfo{});
  plug->OnParamReset(iplug::kReset);
  return plug;
}

IGraphics& OpenEditor(Veltoran& plug)
{
  plug.OpenWindow(nullptr);
  IGraphics& g = *plug.GetUI();
  g.DrawDirty();
  return g;
}

void BM_AAXEditorFullRedraw(benchmark::State& state)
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
BENCHMARK(BM_AAXEditorFullRedraw)->Arg(67)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_AAXEditorOpen(benchmark::State& state)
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
BENCHMARK(BM_AAXEditorOpen)->ArgName("warm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
