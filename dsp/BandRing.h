#pragma once

/// One band's delay ring: a band leaves it (length - delay) frames after it entered, so a
/// larger delay brings the band out earlier than the rest of the signal and a delay of 0
/// takes the whole ring. A new delay glides there frame by frame across one block. Two slots
/// per frame: the first signal's and the second's; the second may pass the whole ring
/// whatever the delay.
///   BandRing ring;
///   ring.SetLength(2206);                        // 50 ms at 44.1 kHz, plus one
///   ring.BeginBlock(441, nFrames);               // glide to 10 ms ahead during this block
///   ring.Process(in0, in1, out0, out1, 0, nFrames, false);
///
/// Nothing here allocates: the ring is a fixed array of kCapacity frames, of which the
/// length set up is in use. One thread owns it.
class BandRing
{
public:
  /// Frames of the ring: 50 ms at 192 kHz, plus one.
  static constexpr int kCapacity = 9601;

  /// A ring of length frames (1 to kCapacity), all zero. The delay in force stays.
  void SetLength(int length);
  /// Zeroes the frames in use and restarts the ring.
  void Clear();

  /// The delay (in frames) that this block of nFrames frames glides to: frame i of the block
  /// uses start + trunc(step * i), and the last frame the target itself.
  void BeginBlock(int target, int nFrames);

  /// Frames first .. first + n - 1 of the block: stores the inputs and gives the outputs,
  /// each frame read before it is written. With passSecond the second slot leaves the ring
  /// after its whole length. No output may overlap an input.
  void Process(const float* in0, const float* in1, float* out0, float* out1, int first, int n,
               bool passSecond);

  /// The delay in force, in frames.
  int Delay() const { return mDelay; }

private:
  void Glide(const float* in0, const float* in1, float* out0, float* out1, int first, int n,
             bool passSecond);
  void Hold(const float* in0, const float* in1, float* out0, float* out1, int n,
            bool passSecond);
  // n frames of a slot from pos on, across the ring's end.
  void CopyOut(const float* slot, int pos, float* out, int n) const;
  void CopyIn(const float* in, float* slot, int pos, int n) const;

  float mRing[2][kCapacity] = {};
  int mLength = 1;
  int mWritePos = 0;
  int mDelay = 0;
  // The glide of the current block.
  int mStart = 0;
  int mTarget = 0;
  int mBlockFrames = 0;
  float mStep = 0.0f;
};
