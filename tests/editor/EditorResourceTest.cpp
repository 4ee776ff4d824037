// An editor resource that is missing or unreadable: the editor does not open, one message
// names the file, and the plug-in carries on processing and opens its editor once the file is
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "EditorHost.h"
#include "TempFolder.h"

using editortest::EditorHost;
namespace fs = std::filesystem;

namespace
{

// A copy of the bundle's resources in a folder of its own, removed with the object.
class ResourceCopy
{
public:
  ResourceCopy() { fs::copy(editortest::BundleResources(), Path()); }

  const std::string& Path() const { return mFolder.Path(); }

  // The file gone at every resolution, or (broken) there with bytes that are no image or font.
  void Spoil(const std::string& name, bool broken)
  {
    for (const std::string& file : {name, ScaledName(name)})
      fs::remove(mFolder.File(file));
    if (broken)
      std::ofstream(mFolder.File(name)) << "not what the name says";
  }

private:
  static std::string ScaledName(const std::string& name)
  {
    const fs::path path(name);
    return path.stem().string() + "@2x" + path.extension().string();
  }

  TempFolder mFolder;
};

// Blocks until the output has gone through the latency; true when any sample is not zero.
bool Processes(EditorHost& host)
{
  for (int block = 0; block < 32; ++block)
  {
    host.ProcessBlock();
    for (const auto& channel : host.Output())
    {
      if (std::any_of(channel.begin(), channel.end(), [](float x) { return x != 0.f; }))
        return true;
    }
  }
  return false;
}

struct SpoiltResource
{
  const char* file;
  bool broken;
};

class EditorResourceTest : public testing::TestWithParam<SpoiltResource>
{
};

} // namespace

TEST_P(EditorResourceTest, TheEditorStaysClosedNamingTheFileAndTheInstancePlaysOn)
{
  const SpoiltResource spoilt = GetParam();
  ResourceCopy resources;
  resources.Spoil(spoilt.file, spoilt.broken);
  EditorHost host;
  EXPECT_FALSE(host.OpenEditor(resources.Path()));
  EXPECT_EQ(host.Plug().GetUI(), nullptr);
  EXPECT_EQ(host.Plug().GetEditorOpenError(),
            std::string("the editor's resource \"") + spoilt.file + "\" was not found");
  // The editor side stays idle with no editor: ticks, values and a solo release from a block.
  host.Set(kSoloH, 1);
  host.Set(kSplitBand, 0);
  EXPECT_EQ(host.Value(kSoloH), 0.);
  EXPECT_TRUE(Processes(host));

  EXPECT_FALSE(host.OpenEditor(resources.Path())) << "nor at a second attempt";
  EXPECT_TRUE(host.OpenEditor()) << "the bundle's own resources";
  EXPECT_TRUE(host.Plug().GetEditorOpenError().empty());
}

INSTANTIATE_TEST_SUITE_P(
  Resources, EditorResourceTest,
  testing::Values(SpoiltResource{"Background.png", false}, SpoiltResource{"Knob.png", false},
                  SpoiltResource{"TrimKnob.png", false}, SpoiltResource{"Slider.png", false},
                  SpoiltResource{"SliderBkg.png", false}, SpoiltResource{"smallKnob1.png", false},
                  SpoiltResource{"MixKnob.png", false}, SpoiltResource{"BypassBtn.png", false},
                  SpoiltResource{"SmallBtn.png", false}, SpoiltResource{"Btn.png", false},
                  SpoiltResource{"PolBtn.png", false}, SpoiltResource{"Mask.png", false},
                  SpoiltResource{"Poppins-Medium.ttf", false}, SpoiltResource{"Knob.png", true},
                  SpoiltResource{"Mask.png", true}, SpoiltResource{"Poppins-Medium.ttf", true}),
  [](const testing::TestParamInfo<SpoiltResource>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name + (info.param.broken ? "_broken" : "_missing");
  });
