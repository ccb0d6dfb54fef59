/*
 * Declares the per-block transport record: state bits, sample rate, sample and musical positions,
 * cycle, tempo, time signature, chord, SMPTE offset and frame rate. Chord and frame rate are small
 * nested structs. The static asserts pin every offset and size so the record matches the binary
 * interface on both sides.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

namespace Steinberg::Vst
{
struct Chord
{
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate
{
  enum FrameRateFlags : uint32
  {
    kPullDownRate = 1,
    kDropRate = 2
  };
  uint32 framesPerSecond;
  uint32 flags;
};

/** Transport and tempo information of a block; every field but the first three is valid only with its flag.
 */
struct ProcessContext
{
  // State mixes transport bits (playing, cycle active, recording) with validity bits for the
  // optional fields, all distinct, so a reader masks the one it needs before using a field.
  enum StatesAndFlags : uint32
  {
    kPlaying = 0x2,
    kCycleActive = 0x4,
    kRecording = 0x8,
    kSystemTimeValid = 0x100,
    kProjectTimeMusicValid = 0x200,
    kTempoValid = 0x400,
    kBarPositionValid = 0x800,
    kCycleValid = 0x1000,
    kTimeSigValid = 0x2000,
    kSmpteValid = 0x4000,
    kClockValid = 0x8000,
    kContTimeValid = 0x20000,
    kChordValid = 0x40000
  };

  // A 4-byte state followed by an 8-aligned double leaves 4 bytes of padding, which is why
  // sampleRate sits at offset 8.
  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  // The 4-byte chord follows the two int32 time-signature fields at 80 and 84, landing at 88.
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

// The last field, samplesToNextClock, is at 104 and takes 4 bytes; tail padding rounds the 108
// bytes up to 112 for 8-byte alignment.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80 && offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92 &&
              offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16 &&
              offsetof(ProcessContext, systemTime) == 24);
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40 &&
              offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56 &&
              offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
// Two uint8 fields followed by an int16 pack into 4 bytes without padding.
static_assert(sizeof(Chord) == 4 && offsetof(Chord, rootNote) == 1 && offsetof(Chord, chordMask) == 2);
static_assert(sizeof(FrameRate) == 8 && offsetof(FrameRate, flags) == 4);
} // namespace Steinberg::Vst
