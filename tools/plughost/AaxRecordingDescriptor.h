/*
 * Declares the effect descriptor the collection makes. It keeps names, categories and procedure
 * pointers in call order. It owns every component it made and separately lists those added as
 * configurations. Its reference to the shared recording must stay valid for its whole life.
 */
#pragma once

#include "AaxRecording.h"
#include "AaxRecordingComponent.h"
#include "aax/AAX_IEffectDescriptor.h"

#include <memory>

namespace vchost
{
/** An effect descriptor that records the effect's names, categories, configurations and procedures.
 *  Registration thread. */
class AaxRecordingDescriptor final : public AAX_IEffectDescriptor
{
public:
  // A procedure pointer with the ID it was registered under; several entries may share one ID.
  struct Procedure
  {
    AAX_EProcPtrID id;
    void* proc;
  };

  // Made by AaxRecording::Make with a label such as "descriptor1".
  AaxRecordingDescriptor(AaxRecording& recording, std::string label)
      : mRecording(recording), mLabel(std::move(label))
  {
  }

  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(void* proc, AAX_EProcPtrID procID) override;
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;

  const std::string& Label() const noexcept { return mLabel; }
  const std::vector<std::string>& Names() const noexcept { return mNames; }
  const std::vector<uint32_t>& Categories() const noexcept { return mCategories; }
  const std::vector<Procedure>& Procedures() const noexcept { return mProcedures; }
  /** The procedure registered under that ID; null when none. */
  void* FindProcedure(AAX_EProcPtrID id) const noexcept;
  /** The configurations added, in order. */
  const std::vector<const AaxRecordingComponent*>& Components() const noexcept { return mAdded; }

private:
  AaxRecording& mRecording;
  std::string mLabel;
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::vector<Procedure> mProcedures;
  // Owns every component made, whether or not it was added.
  std::vector<std::unique_ptr<AaxRecordingComponent>> mMade;
  // Non-owning pointers into mMade in AddComponent order; a component added twice appears twice.
  std::vector<const AaxRecordingComponent*> mAdded;
};
} // namespace vchost
