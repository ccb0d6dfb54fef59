#pragma once

#include <cstddef>
#include <cstdint>

// Entry functions shared by the libFuzzer targets and the corpus replay test. Each feeds one input to a
// reader of outside data and aborts if the plug-in ends up in a state it must never reach.

/** The input is a whole state chunk, read at position 0. */
int FuzzStateChunk(const uint8_t* data, size_t size);

/** The input is a whole fxp file. */
int FuzzFxpFile(const uint8_t* data, size_t size);
