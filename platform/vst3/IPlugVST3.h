#pragma once

#include "Config.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"

namespace iplug
{

// The plug-in base of the VST3 build: the framework's common API and its processor.
// The VST3 interfaces are added here; until then it is driven through the core API.
class IPlugVST3 : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  void SetLatency(int latency) override;
};

} // namespace iplug
