#pragma once

#include "AAX.h"

/** Services the host lends a module while it registers: the assertion hook. */
class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;

  /** A check that failed in the module: its text as written in the source. Thread of the check. */
  virtual AAX_Result Assert(const char* file, int32_t line, const char* check) = 0;
};
