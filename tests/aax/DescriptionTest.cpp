// Veltoran's AAX description through the library's registration entry (ACFRegisterPlugin),
// against a recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AAX_CHostServices.h"
#include "AAX_Exports.h"
#include "AAX_VCollection.h"
#include "ExpectedDescription.h"
#include "RecordingHost.h"
#include "VeltoranAAXDescription.h"

namespace {

// True when any logged line holds the text anywhere in it, so a partial call such as
// "collection.AddEffect(" matches whatever arguments follow; an empty list gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// "aax/X.cpp" of "/somewhere/aax/X.cpp".
std::string FolderAndFile(const std::string& path) {
  // The second rfind starts one before the last slash, so it finds the slash before that. For
  // "/somewhere/aax/X.cpp" the last slash is at 14, the one before it at 10, and the result is
  // "aax/X.cpp". With fewer than two slashes rfind gives npos, npos + 1 wraps to 0, and the whole
  // path comes back.
  const size_t slash = path.rfind('/', path.rfind('/') - 1);
  return path.substr(slash + 1);
}

}  // namespace

// The full registration, compared call by call with the expected log; no failed check may be
// reported to the host's services.
TEST(VeltoranAAXDescription, DescribesTheWholePlugInInOrder) {
  aaxhost::RecordingHost host;
  EXPECT_EQ(ACFRegisterPlugin(&host), AAX_SUCCESS);
  EXPECT_EQ(host.Log().Lines(), aaxtest::ExpectedVeltoranDescription());
  EXPECT_TRUE(host.Services().Reports().empty());

  const auto& effects = host.Collection().Effects();
  ASSERT_EQ(effects.size(), 1u);
  const aaxhost::RecordingEffectDescriptor& effect = *effects[0].second;
  // One component per channel configuration, mono first and stereo second, in the order of the
  // expected log.
  ASSERT_EQ(effect.Components().size(), 2u);
  EXPECT_EQ(effect.ProcPtr(AAX_eProcPtrID_CreateEffectParameters),
            reinterpret_cast<AAX_CProcPtr>(&iplug::CreateAAXEffectParameters));
  EXPECT_EQ(effect.ProcPtr(AAX_eProcPtrID_CreateEffectGUI),
            reinterpret_cast<AAX_CProcPtr>(&iplug::CreateAAXEffectGUI));
  // Each component renders through the procedure for its own stems.
  const AAX_EStemFormat stems[] = {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo};
  // Each component's render procedure must be the one the framework picks for that component's
  // stem pair.
  for (size_t c = 0; c < 2; ++c) {
    EXPECT_EQ(effect.Components()[c]->RenderProc(), iplug::IPlugAAX::RenderProcFor(stems[c], stems[c]));
  }
  // Each channel count gets its own procedure, so mono and stereo components never share one.
  EXPECT_NE(effect.Components()[0]->RenderProc(), effect.Components()[1]->RenderProc());
  // Every wrapper has given its references back.
  EXPECT_TRUE(host.AllReleased());
}

// The names text is split at newlines and read until the first empty line. A trailing newline adds
// no name, and a leading one gives none. Each accepted name is logged as a plug-in name and then
// as a package name.
TEST(VeltoranAAXDescription, NamesAreTheLinesUpToTheFirstEmptyOne) {
  struct Case {
    const char* names;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Veltoran\nVelt\n", {"Veltoran", "Velt"}},
      {"Veltoran", {"Veltoran"}},
      {"\nVeltoran", {}},
      {"A\n\nB", {"A"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    aaxhost::RecordingHost host;
    AAX_VCollection collection(&host);
    AAX_IEffectDescriptor* effect = collection.NewDescriptor();
    // The log is cleared after the descriptor is made, so only the naming calls are compared.
    host.Log().Clear();
    EXPECT_EQ(AddAAXPlugInNames(*effect, collection, c.names), AAX_SUCCESS);
    std::vector<std::string> expected;
    for (const std::string& name : c.expected) {
      expected.push_back("effect1.AddName(" + name + ")");
      expected.push_back("collection.AddPackageName(" + name + ")");
    }
    EXPECT_EQ(host.Log().Lines(), expected);
  }

  // Refused plug-in names count, refused package names do not.
  aaxhost::RecordingHost host;
  AAX_VCollection collection(&host);
  AAX_IEffectDescriptor* effect = collection.NewDescriptor();
  host.Log().Fail("collection.AddPackageName", -1);
  EXPECT_EQ(AddAAXPlugInNames(*effect, collection, "A\nB"), AAX_SUCCESS);
  host.Log().Fail("effect.AddName", -20001);
  EXPECT_EQ(AddAAXPlugInNames(*effect, collection, "A\nB"), -20001);
}

TEST(VeltoranAAXDescription, NoEffectDescriptorDescribesNothing) {
  aaxhost::RecordingHost host;
  // Without a descriptor nothing else is described. Registration catches the thrown result, traces
  // it with its name, and returns it.
  host.Log().Fail("collection.NewDescriptor", -1);
  EXPECT_EQ(ACFRegisterPlugin(&host), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(host.Log().Lines(),
            (std::vector<std::string>{"collection.NewDescriptor()",
                                      "services.Trace(AAXRegisterPlugin exception caught: "
                                      "AAX_ERROR_NULL_OBJECT (-20004))"}));

  // A host object without a collection, or none at all.
  EXPECT_EQ(DescribeAAXEffects(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(ACFRegisterPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(VeltoranAAXDescription, FailedStepsAreReportedAndKeepTheEffectOut) {
  struct Case {
    std::vector<std::pair<const char*, AAX_Result>> failures;
    AAX_Result expected;
    // Failed checks: after each of the two configurations and at the effect step.
    size_t reports;
    bool effectOffered;
  };
  // -20002 | -20003 is -20001: a bit of each.
  const Case cases[] = {
      {{{"effect.AddName", -20002}}, -20002, 3, false},
      {{{"effect.AddCategory", -20003}}, -20003, 3, false},
      {{{"effect.AddProcPtr", -20003}}, -20003, 1, false},
      {{{"effect.AddName", -20002}, {"effect.AddCategory", -20003}}, -20001, 3, false},
      {{{"collection.AddEffect", -20005}}, -20005, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    aaxhost::RecordingHost host;
    for (const auto& [method, code] : c.failures) {
      host.Log().Fail(method, code);
    }
    EXPECT_EQ(ACFRegisterPlugin(&host), c.expected);

    const std::vector<aaxhost::AssertReport>& reports = host.Services().Reports();
    ASSERT_EQ(reports.size(), c.reports);
    for (const aaxhost::AssertReport& report : reports) {
      EXPECT_EQ(report.note, "err == AAX_SUCCESS");
      EXPECT_EQ(report.flags, 1);
      EXPECT_EQ(FolderAndFile(report.file), "aax/VeltoranAAXDescription.cpp");
      EXPECT_GT(report.line, 0);
    }
    // With three reports, the first two come from one check that runs once per configuration, so
    // they share a line; the third comes from another line.
    if (reports.size() == 3) {
      EXPECT_EQ(reports[0].line, reports[1].line);  // the check after each configuration
      EXPECT_NE(reports[1].line, reports[2].line);  // the check at the effect step
    }
    EXPECT_TRUE(host.Collection().Effects().empty());
    const std::vector<std::string>& lines = host.Log().Lines();
    // Only the last case gets as far as offering the effect, and the collection refuses it.
    EXPECT_EQ(Contains(lines, "collection.AddEffect("), c.effectOffered);
    ASSERT_GE(lines.size(), 3u);
    // The package's manufacturer name and version are still set after a failure. 65539 is
    // kVersion, 0x10003. The trace of the caught result is always the last line.
    EXPECT_EQ(lines[lines.size() - 3], "collection.SetManufacturerName(Wqno)");
    EXPECT_EQ(lines[lines.size() - 2], "collection.SetPackageVersion(65539)");
    EXPECT_EQ(lines.back(), "services.Trace(AAXRegisterPlugin exception caught: AAX result " +
                                std::to_string(c.expected) + ")");
    EXPECT_TRUE(host.AllReleased());
  }
}

// A refused package name, manufacturer name or version leaves the result at success. The effect
// stays registered and no check is reported.
TEST(VeltoranAAXDescription, RefusedPackageDetailsDoNotCount) {
  for (const char* method : {"collection.AddPackageName", "collection.SetManufacturerName",
                             "collection.SetPackageVersion"}) {
    SCOPED_TRACE(method);
    aaxhost::RecordingHost host;
    host.Log().Fail(method, -20001);
    EXPECT_EQ(ACFRegisterPlugin(&host), AAX_SUCCESS);
    EXPECT_EQ(host.Collection().Effects().size(), 1u);
    EXPECT_TRUE(host.Services().Reports().empty());
  }
}

// A failing host call inside a component throws at once: the failing call (the component's first
// property) is followed only by the throw's trace and the catch's trace, and no effect is added.
TEST(VeltoranAAXDescription, AFailingCallInsideAComponentEndsTheRegistration) {
  aaxhost::RecordingHost host;
  host.Log().Fail("properties.AddProperty", -20006);
  EXPECT_EQ(ACFRegisterPlugin(&host), -20006);

  const std::vector<std::string>& lines = host.Log().Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "properties1.AddProperty(56, 0)");
  EXPECT_EQ(lines[lines.size() - 2],
            "services.Trace(AAX_CheckedResult - throwing AAX result -20006)");
  EXPECT_EQ(lines.back(), "services.Trace(AAXRegisterPlugin exception caught: AAX result -20006)");
  EXPECT_TRUE(host.Collection().Effects().empty());
  EXPECT_TRUE(host.AllReleased());
}

// The constructor argument false gives a host without services, so no trace or report is logged;
// only the returned code carries the failure.
TEST(VeltoranAAXDescription, AHostWithoutServicesHearsNothingButTheResult) {
  aaxhost::RecordingHost host(false);
  host.Log().Fail("effect.AddCategory", -20002);
  EXPECT_EQ(ACFRegisterPlugin(&host), -20002);
  EXPECT_FALSE(Contains(host.Log().Lines(), "services."));
  EXPECT_TRUE(host.AllReleased());
}
