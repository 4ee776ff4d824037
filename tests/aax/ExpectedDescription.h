// The calls that Veltoran's description makes on a recording host, in order: what the unit
// tests and the library test both expect.
#pragma once

#include <string>
#include <vector>

#include "AAX_Enums.h"

namespace aaxtest {

// The render context fields that the framework declares (IPlugAAX::ERenderField), as a host
// sees them.
constexpr int kAudioInField = 0;
constexpr int kAudioOutField = 1;
constexpr int kBufferLengthField = 2;
constexpr int kInstanceField = 3;
constexpr int kTransportField = 22;

// A four-character code as the log prints it (the property's decimal value).
inline std::string FourCCValue(const char (&code)[5]) {
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(code[i]);
  }
  return std::to_string(static_cast<int>(value));
}

inline std::string Property(const std::string& map, int property, const std::string& value) {
  return map + ".AddProperty(" + std::to_string(property) + ", " + value + ")";
}

// The making of component n (1, 2, ...) of effect1 and the fields that every component has.
inline std::vector<std::string> ExpectedComponentFields(int n) {
  const std::string component = "component" + std::to_string(n);
  return {
      "effect1.NewComponentDescriptor() -> " + component,
      component + ".AddAudioIn(" + std::to_string(kAudioInField) + ")",
      component + ".AddAudioOut(" + std::to_string(kAudioOutField) + ")",
      component + ".AddAudioBufferLength(" + std::to_string(kBufferLengthField) + ")",
      component + ".AddDataInPort(" + std::to_string(kInstanceField) + ", 8)",
  };
}

// Component n (1, 2, ...) of the description, for one channel configuration.
inline std::vector<std::string> ExpectedComponent(int n, AAX_EStemFormat stemFormat,
                                                  const char (&nativeID)[5],
                                                  const char (&audioSuiteID)[5]) {
  const std::string component = "component" + std::to_string(n);
  const std::string map = "properties" + std::to_string(n);
  const std::string stem = std::to_string(stemFormat);
  std::vector<std::string> lines = ExpectedComponentFields(n);
  lines.insert(lines.end(), {
      component + ".AddMIDINode(" + std::to_string(kTransportField) + ", " +
          std::to_string(AAX_eMIDINodeType_Transport) + ", Transport, 65535)",
      component + ".NewPropertyMap() -> " + map,
      Property(map, 56, "0"),
      Property(map, 51, stem),
      Property(map, 52, stem),
      Property(map, 60, "1"),
      Property(map, 300, "1"),
      Property(map, 306, "1"),
      Property(map, 11, FourCCValue("Wqno")),
      Property(map, 12, FourCCValue("zKfe")),
      Property(map, 13, FourCCValue(nativeID)),
      Property(map, 14, FourCCValue(audioSuiteID)),
      component + ".AddProcessProc(" + map + ")",
      "effect1.AddComponent(" + component + ")",
  });
  return lines;
}

inline std::vector<std::string> ExpectedVeltoranDescription() {
  std::vector<std::string> lines = {
      "collection.NewDescriptor() -> effect1",
      "effect1.AddName(Veltoran)",
      "collection.AddPackageName(Veltoran)",
      "effect1.AddName(Veltoran)",
      "collection.AddPackageName(Veltoran)",
      "effect1.AddCategory(16)",
  };
  for (const auto& component : {ExpectedComponent(1, AAX_eStemFormat_Mono, "IEF1", "IEA1"),
                                ExpectedComponent(2, AAX_eStemFormat_Stereo, "IEF2", "IEA2")}) {
    lines.insert(lines.end(), component.begin(), component.end());
  }
  lines.insert(lines.end(), {
                                "effect1.AddProcPtr(0)",
                                "effect1.AddProcPtr(1)",
                                "collection.AddEffect(com.Dalvimore.aax.Veltoran, effect1)",
                                "collection.SetManufacturerName(Wqno)",
                                "collection.SetPackageVersion(65539)",
                            });
  return lines;
}

}  // namespace aaxtest
