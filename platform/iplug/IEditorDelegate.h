#pragma once

#include <memory>

#include "IParam.h"
#include "IPlugConstants.h"

namespace iplug
{

// Owns the parameter objects and delivers parameter changes to the plug-in's two hooks:
// OnParamChange (processing side) and OnParamChangeUI (editor side).
//
// Threads: OnParamChange runs on whichever thread delivers the change (the audio thread for
// host automation and programs chosen with a block, the user-interface thread for edits in the
// editor, the thread that restores state). OnParamChangeUI runs on the user-interface thread:
// every call of it that the framework makes passes through DeliverParamChangeUI, where a
// format wrapper hands calls made on its audio thread over to the user-interface thread.
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return mNParams; }
  // The parameter at paramIdx, or nullptr when the index is out of range.
  IParam* GetParam(int paramIdx);
  const IParam* GetParam(int paramIdx) const;

  // The plug-in's hook: the value of parameter paramIdx has changed.
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  // The framework's entry for a change from source: calls OnParamChange(paramIdx).
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  // The plug-in's editor-side hook.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUnknown);
  // For every index 0..NParams()-1 ascending: OnParamChange, then OnParamChangeUI.
  void OnParamReset(EParamSource source);

  // Shows a value in the editor; here it runs OnParamChangeUI(paramIdx, kDelegate). The value
  // is not stored in the parameter.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  // Sends every parameter's current normalised value through SendParameterValueFromDelegate,
  // in index order.
  void SendCurrentParamValuesFromDelegate();
  // Called when the editor has been laid out: resends every current value.
  virtual void OnUIOpen();

protected:
  // The framework's one way to OnParamChangeUI; here it calls it at once.
  virtual void DeliverParamChangeUI(int paramIdx, EParamSource source);

private:
  int mNParams;
  std::unique_ptr<IParam[]> mParams;
};

} // namespace iplug
