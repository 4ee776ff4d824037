#include "IPlugVST3.h"

namespace iplug
{

IPlugVST3::IPlugVST3(const InstanceInfo& info, const Config& config)
  : IPlugAPIBase(config)
  , IPlugProcessor(config)
{
  (void)info;
}

IPlugVST3::~IPlugVST3() = default;

void IPlugVST3::SetLatency(int latency) { IPlugProcessor::SetLatency(latency); }

} // namespace iplug
