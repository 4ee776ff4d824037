// Audio processing: set-up, process data, transport context and speaker arrangements.
#pragma once

#include <bit>
#include <cstddef>

#include "pluginterfaces/ivstcomponent.h"
#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

// ProcessData holds only pointers to these two interfaces, so forward declarations are enough
// here.
class IParameterChanges;
class IEventList;

// Category of an audio effect class in the factory.
inline constexpr const char8* kVstAudioEffectClass = "Audio Module Class";

// Speakers are bits; an arrangement's channels follow the bit order.
inline constexpr Speaker kSpeakerL = 1 << 0;
inline constexpr Speaker kSpeakerR = 1 << 1;
inline constexpr Speaker kSpeakerC = 1 << 2;
inline constexpr Speaker kSpeakerLfe = 1 << 3;
inline constexpr Speaker kSpeakerLs = 1 << 4;
inline constexpr Speaker kSpeakerRs = 1 << 5;
inline constexpr Speaker kSpeakerM = 1 << 19;  // mono is its own bit, not the centre

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// Counts the set speaker bits. For example, kStereo has bits 0 and 1 set and gives 2, kMono has
// only bit 19 and gives 1, and kEmpty gives 0.
inline constexpr int32 getChannelCount(SpeakerArrangement arrangement) {
  return std::popcount(arrangement);
}
}  // namespace SpeakerArr

// Values for the symbolicSampleSize fields of ProcessSetup and ProcessData, and the argument that
// canProcessSampleSize is asked about.
enum SymbolicSampleSizes : int32 {
  kSample32 = 0,
  kSample64 = 1,
};

// Values for the processMode fields of ProcessSetup and ProcessData.
enum ProcessModes : int32 {
  kRealtime = 0,
  kPrefetch = 1,
  kOffline = 2,
};

// Answers for getTailSamples: 0 means no tail, and 0xFFFFFFFF, the largest uint32, means an
// infinite tail.
inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

// Passed to setupProcessing. Three int32 fields sit at 0, 4 and 8, then 4 bytes of padding put the
// 8-aligned sampleRate at 16, for 24 bytes in all.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

// One bus of one block. After numChannels come 4 bytes of padding so the uint64 flags start at 8.
// Both pointer views share offset 16, which gives 24 bytes with 8-byte pointers.
struct AudioBusBuffers {
  int32 numChannels = 0;
  // One bit per channel covers up to 64 channels. For example, the value 0b10 marks channel 1 as
  // silent and channel 0 as not.
  uint64 silenceFlags = 0;  // bit i set: channel i is all zeros
  union {
    // Only one member of a union may carry a default initializer, so this one makes the whole
    // pointer start null.
    Sample32** channelBuffers32 = nullptr;
    Sample64** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(offsetof(AudioBusBuffers, channelBuffers64) == 16);

// Two uint8 fields followed by an int16 fill 4 bytes exactly, with no padding and 2-byte
// alignment.
struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};
static_assert(sizeof(Chord) == 4 && alignof(Chord) == 2);

struct FrameRate {
  enum FrameRateFlags : uint32 {
    kPullDownRate = 1 << 0,
    kDropRate = 1 << 1,
  };

  uint32 framesPerSecond;
  uint32 flags;
};
static_assert(sizeof(FrameRate) == 8);

// Every field except sampleRate and projectTimeSamples counts only when its Valid bit is set in
// state. For example, read tempo only if state & kTempoValid is set. kPlaying, kCycleActive and
// kRecording report the transport, not field validity.
struct ProcessContext {
  // sampleRate and projectTimeSamples are always valid.
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };

  uint32 state;
  SampleRate sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;  // nanoseconds
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;  // beats per minute
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  // The 4-byte chord sits at 88 and is followed by smpteOffsetSubframes at 92. This keeps the
  // 8-byte frameRate at 96.
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};
// samplesToNextClock ends at 108, and 4 bytes of trailing padding round the size up to 112 for
// 8-byte alignment.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24);
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

// One block. Every pointer from inputParameterChanges on may be null; numSamples 0 is a
// parameter flush that may come without bus arrays.
struct ProcessData {
  int32 processMode = kRealtime;
  int32 symbolicSampleSize = kSample32;
  int32 numSamples = 0;
  int32 numInputs = 0;
  int32 numOutputs = 0;
  // Arrays of numInputs and numOutputs buses. In a numSamples 0 flush they may be absent.
  AudioBusBuffers* inputs = nullptr;
  AudioBusBuffers* outputs = nullptr;
  IParameterChanges* inputParameterChanges = nullptr;
  IParameterChanges* outputParameterChanges = nullptr;
  IEventList* inputEvents = nullptr;
  IEventList* outputEvents = nullptr;
  ProcessContext* processContext = nullptr;
};
// The five int32 fields end at 20, and 4 bytes of padding start the seven 8-byte pointers at 24:
// 24 + 56 = 80.
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);

class IAudioProcessor : public FUnknown {
public:
  // Only while inactive. kResultTrue when accepted; kResultFalse when the plug-in adapted
  // to the nearest arrangement it supports.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                     SpeakerArrangement* outputs, int32 numOuts) = 0;
  // Reports the arrangement of bus index in direction dir through the reference.
  virtual tresult getBusArrangement(BusDirection dir, int32 index,
                                    SpeakerArrangement& arrangement) = 0;
  // Asked with kSample32 or kSample64.
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  // Receives the mode, sample size, block limit and rate before processing starts.
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  // Either kNoTail, kInfiniteTail or a count of samples.
  virtual uint32 getTailSamples() = 0;

  static const Uid iid;
};
inline constexpr Uid IAudioProcessor::iid =
    MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

class IProcessContextRequirements : public FUnknown {
public:
  // Each bit asks for one group of ProcessContext fields, such as kNeedTempo for tempo or
  // kNeedChord for chord.
  enum Flags : uint32 {
    kNeedSystemTime = 1 << 0,
    kNeedContinousTimeSamples = 1 << 1,
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedCycleMusic = 1 << 4,
    kNeedSamplesToNextClock = 1 << 5,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedChord = 1 << 8,
    kNeedFrameRate = 1 << 9,
    kNeedTransportState = 1 << 10,
  };

  // A mask of Flags; 0 asks for nothing.
  virtual uint32 getProcessContextRequirements() = 0;

  static const Uid iid;
};
inline constexpr Uid IProcessContextRequirements::iid =
    MakeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

}  // namespace Steinberg::Vst
