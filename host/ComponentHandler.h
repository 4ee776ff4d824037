// The host's component handler: records every edit gesture and restart request, and keeps the
// performed values until the host forwards them to the processor with the next block.
#pragma once

#include <mutex>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/ivsteditcontroller.h"

namespace vst3host {

struct HandlerCall {
  enum Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestartComponent };

  Kind kind;
  Steinberg::Vst::ParamID id = 0;      // edits
  Steinberg::Vst::ParamValue value = 0;  // performEdit
  Steinberg::int32 flags = 0;          // restartComponent
};

struct ParameterEdit {
  Steinberg::Vst::ParamID id;
  Steinberg::Vst::ParamValue value;
};

class ComponentHandler final : public HostObject<Steinberg::Vst::IComponentHandler> {
public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

  // Every call so far, in order.
  std::vector<HandlerCall> GetCalls() const;
  void ClearCalls();
  // The performEdit values not yet taken, oldest first.
  std::vector<ParameterEdit> TakePendingEdits();
  // The restart flags requested since the last call, or-ed together.
  Steinberg::int32 TakeRestartFlags();

private:
  // The plug-in calls in on its UI thread while the host reads from its own.
  mutable std::mutex mMutex;
  std::vector<HandlerCall> mCalls;
  std::vector<ParameterEdit> mPendingEdits;
  Steinberg::int32 mRestartFlags = 0;
};

}  // namespace vst3host
