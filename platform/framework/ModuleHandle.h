#pragma once

namespace iplug
{

/** The plug-in file whose resources the editor reads: a process-wide handle that a format entry records when
 *  the host loads the file (the VST2 module entry does) and that the editor's surface factory reads. On Linux
 *  it is an address inside the module, its load address; null until an entry records one, in which case the
 *  module holding the reading code stands for it. Any thread. */
class ModuleHandle
{
public:
  static void Set(void* handle) noexcept;
  static void* Get() noexcept;
};

} // namespace iplug
