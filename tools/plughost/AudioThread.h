#pragma once

#include <exception>
#include <thread>

namespace vchost
{
/** Runs a render on a thread of its own, as a DAW runs its audio, and waits for it; what it throws is
 *  thrown here. A new thread's noise generator starts from the same seed every time, whereas the host
 *  thread's was seeded with the clock when the plug-in's springs were made: renders repeat exactly only
 *  this way, and agree across formats. */
template <class Work>
void RunOnAudioThread(Work&& work)
{
  std::exception_ptr failure;
  std::thread audio(
      [&]
      {
        try
        {
          work();
        }
        catch (...)
        {
          failure = std::current_exception();
        }
      });
  audio.join();
  if (failure)
    std::rethrow_exception(failure);
}
} // namespace vchost
