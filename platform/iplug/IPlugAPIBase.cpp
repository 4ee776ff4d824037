/*
 * Takes parameter edits from the editor, stores them, tells the host through the InformHost hooks
 * and runs the plug-in's change handlers; it also turns the run loop's idle tick into OnIdle.
 */
#include "IPlugAPIBase.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config) {}

IPlugAPIBase::~IPlugAPIBase() = default;

void IPlugAPIBase::SetParameterValue(int idx, double normalizedValue)
{
  IParam* pParam = GetParam(idx);
  if (!pParam)
    return;
  pParam->SetNormalized(normalizedValue);
  OnParamChange(idx, kUI);
}

void IPlugAPIBase::SendParameterValueFromUI(int idx, double normalizedValue)
{
  IParam* pParam = GetParam(idx);
  if (!pParam)
    return;
  pParam->SetNormalized(normalizedValue);
  // The host is sent the value as the parameter holds it after SetNormalized, not the raw
  // argument.
  InformHostOfParamChange(idx, pParam->GetNormalized());
  SetParameterValue(idx, normalizedValue);
  DeliverParamChangeUI(idx, kUI);
}

void IPlugAPIBase::OnTimer() { OnIdle(); }

} // namespace iplug
