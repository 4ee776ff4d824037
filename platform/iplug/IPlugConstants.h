#pragma once

// Types and enumerations shared by the framework core and the format wrappers.

namespace iplug
{

// Audio samples as the host exchanges them with the framework.
using sample = double;

// Who caused a parameter change; handed to the change hooks.
enum EParamSource
{
  kReset,
  kHost,
  kPresetRecall,
  kUI,
  kDelegate,
  kRecompile,
  kUnknown
};

// Direction of an audio channel.
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// What the plug-in is, as the configuration record names it.
enum EIPlugPluginType
{
  kEffect = 0,
  kInstrument = 1,
  kMIDIEffect = 2
};

// Period of the idle tick that the format's run loop delivers to IPlugAPIBase::OnTimer.
constexpr int kIdleTimerPeriodMs = 20;

// Block size and sample rate in force until the host sets its own.
constexpr int kDefaultBlockSize = 1024;
constexpr double kDefaultSampleRate = 44100.0;

// Largest block the processor's scratch buffers are sized for; larger host blocks are
// processed in chunks of at most this size.
constexpr int kMaxBlockSize = 65536;

} // namespace iplug
