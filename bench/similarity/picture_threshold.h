// A picture made black and white at a share of full luma, for the benchmark's stand-in
// of a converter threshold option.
#pragma once

#include <string>

// Reads the PNG `from`, turns every pixel whose luma is below `percent` % of white black
// and every other pixel white, and writes the PNG `to`. False when either fails.
bool WriteThresholdedPng(const std::string& from, const std::string& to, int percent);
