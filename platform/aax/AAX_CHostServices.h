#pragma once

#include "AAX.h"

class AAX_IHostServices;

/** The module's way to the host's services: set by the registration entry for the time of a registration. */
class AAX_CHostServices
{
public:
  /** Sets the host's services and returns the ones set before (null for none). */
  static AAX_IHostServices* Set(AAX_IHostServices* services) noexcept;
  /** Reports a failed check to the host; nothing without services. Thread of the check. */
  static void Assert(const char* file, int32_t line, const char* check) noexcept;
};

/** Reports a failed check to the host's assertion service with the check's own text; execution goes on. */
#define AAX_ASSERT(check)                                                                                    \
  do                                                                                                         \
  {                                                                                                          \
    if (!(check))                                                                                            \
      AAX_CHostServices::Assert(__FILE__, __LINE__, #check);                                                 \
  } while (false)
