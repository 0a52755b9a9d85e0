#pragma once
// Sample-level helpers of the device backend: conversion to 16-bit frames
// and playing a clip faster or slower (which raises or lowers its pitch).
#include <cstdint>
#include <vector>

namespace cs {

// The pitch factors a source can play at; others are clamped to these.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
float clampPitch(float pitch);

// Mono samples in [-1, 1] as interleaved 16-bit frames of `channels`
// identical channels.
std::vector<std::int16_t> toPcm16(const std::vector<float>& mono, int channels);

// The clip read `step` samples per output sample with linear interpolation:
// ceil(size / step) samples long.
std::vector<float> resample(const std::vector<float>& mono, double step);

// Fills `frames` interleaved 16-bit frames from a looping clip, starting at
// `position` (in samples) and advancing `step` per frame, wrapping at the
// clip's end. Returns the position to continue from.
double readLooped(const std::vector<float>& mono, double position, double step, std::int16_t* out, int frames,
                  int channels);

}  // namespace cs
