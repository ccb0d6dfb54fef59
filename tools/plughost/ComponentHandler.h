#pragma once

#include "HostObject.h"
#include "vst3/IComponentHandler.h"

#include <mutex>
#include <string>
#include <vector>

namespace vchost
{
/** The host's receiver of edits made inside the plug-in; keeps a log of them. UI thread. */
class ComponentHandler final : public HostObject<Steinberg::Vst::IComponentHandler>
{
public:
  struct Edit
  {
    char kind; // 'b' begin, 'p' perform, 'e' end, 'r' restart
    Steinberg::Vst::ParamID id;
    double value;
  };

  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override { return Log({'b', id, 0.0}); }
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override
  {
    return Log({'p', id, v});
  }
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override { return Log({'e', id, 0.0}); }
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override
  {
    return Log({'r', Steinberg::Vst::kNoParamId, static_cast<double>(flags)});
  }

  std::vector<Edit> Edits() const
  {
    std::lock_guard lock(mMutex);
    return mEdits;
  }

private:
  Steinberg::tresult Log(Edit e)
  {
    std::lock_guard lock(mMutex);
    mEdits.push_back(e);
    return Steinberg::kResultOk;
  }

  mutable std::mutex mMutex;
  std::vector<Edit> mEdits;
};
} // namespace vchost
