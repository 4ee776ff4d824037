#pragma once

#include "IPluginBase.h"

namespace iplug
{

// The framework's common plug-in API between the plug-in and a format wrapper: edits made in
// the editor, telling the host about them, and the idle tick.
//
// Format wrappers override the InformHost* calls to reach their host, and deliver the idle
// tick (OnTimer) every kIdleTimerPeriodMs from their user-interface run loop, from
// construction on.
//
// Threads: the user-interface thread, except SendParameterValueFromUI and the InformHost*
// calls, which a plug-in may also make from inside OnParamChange on the audio thread (a
// parameter handler that switches another parameter); a format wrapper routes their host and
// editor notifications from there itself.
class IPlugAPIBase : public IPluginBase
{
public:
  explicit IPlugAPIBase(const Config& config);
  ~IPlugAPIBase() override;

  // Stores the normalised value in parameter idx, then OnParamChange(idx, kUI).
  void SetParameterValue(int idx, double normalizedValue);

  // An edit from the editor: stores the value, tells the host (InformHostOfParamChange),
  // runs OnParamChange for it (through SetParameterValue) before returning, then
  // OnParamChangeUI(idx, kUI). An index out of range is ignored.
  virtual void SendParameterValueFromUI(int idx, double normalizedValue);

  // Host notifications of an edit; nothing here, format wrappers override them.
  virtual void BeginInformHostOfParamChange(int idx) { (void)idx; }
  virtual void InformHostOfParamChange(int idx, double normalizedValue)
  {
    (void)idx;
    (void)normalizedValue;
  }
  virtual void EndInformHostOfParamChange(int idx) { (void)idx; }

  // The idle hook, every kIdleTimerPeriodMs; nothing here.
  virtual void OnIdle() {}
  // The idle tick that the format's run loop delivers: ends by calling OnIdle.
  void OnTimer();
};

} // namespace iplug
