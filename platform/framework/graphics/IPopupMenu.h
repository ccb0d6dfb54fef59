/*
 * Keeps an ordered list of heap-allocated items, each with text, a bit set of flags and a tag. It
 * also keeps a root title, a prefix, a multi-check switch and the index of the chosen item, which
 * stays -1 until set and is reset by Clear. Lookups by index return null outside the range.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{

/** A list of menu items with flags and tags; remembers which item was chosen. */
class IPopupMenu
{
public:
  class Item
  {
  public:
    // Bit values that combine with OR, e.g. kDisabled | kChecked = 5 is a checked item that cannot
    // be picked.
    enum Flags
    {
      kNoFlags = 0,
      kDisabled = 1,
      kTitle = 2,
      kChecked = 4,
      kSeparator = 8
    };

    // A null text is stored as an empty string, so GetText never returns null.
    Item(const char* text, int flags = kNoFlags, int tag = -1)
        : mText(text ? text : ""), mFlags(flags), mTag(tag)
    {
    }

    const char* GetText() const noexcept { return mText.c_str(); }
    int GetFlags() const noexcept { return mFlags; }
    int GetTag() const noexcept { return mTag; }
    bool GetEnabled() const noexcept { return !(mFlags & kDisabled); }
    bool GetChecked() const noexcept { return (mFlags & kChecked) != 0; }
    bool GetIsSeparator() const noexcept { return (mFlags & kSeparator) != 0; }
    void SetEnabled(bool enabled) noexcept
    {
      mFlags = enabled ? (mFlags & ~kDisabled) : (mFlags | kDisabled);
    }
    void SetChecked(bool checked) noexcept { mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked); }

  private:
    std::string mText;
    int mFlags;
    int mTag;
  };

  IPopupMenu(const char* rootTitle = "", int prefix = 0, bool multiCheck = false)
      : mRootTitle(rootTitle ? rootTitle : ""), mPrefix(prefix), mMultiCheck(multiCheck)
  {
  }

  // Items are held through unique_ptr, so the returned pointer stays valid across later AddItem
  // calls even when the vector grows, until Clear removes the item.
  Item* AddItem(const char* text, int flags = Item::kNoFlags, int tag = -1)
  {
    mItems.push_back(std::make_unique<Item>(text, flags, tag));
    return mItems.back().get();
  }
  Item* AddSeparator() { return AddItem("", Item::kSeparator); }

  // With resetEverything, the prefix and multi-check are also reset; the root title is kept either
  // way. The chosen index goes back to -1 because the old index would name a removed item.
  void Clear(bool resetEverything = true)
  {
    if (resetEverything)
    {
      mPrefix = 0;
      mMultiCheck = false;
    }
    mItems.clear();
    mChosenItemIdx = -1;
  }

  int NItems() const noexcept { return static_cast<int>(mItems.size()); }
  // Out-of-range indices, including the -1 of "nothing chosen", give null instead of reading past
  // the vector.
  Item* GetItem(int idx) const noexcept
  {
    return idx >= 0 && idx < NItems() ? mItems[static_cast<size_t>(idx)].get() : nullptr;
  }
  int GetChosenItemIdx() const noexcept { return mChosenItemIdx; }
  // No range check here; GetChosenItem returns null for an index outside the list.
  void SetChosenItemIdx(int idx) noexcept { mChosenItemIdx = idx; }
  Item* GetChosenItem() const noexcept { return GetItem(mChosenItemIdx); }
  const char* GetRootTitle() const noexcept { return mRootTitle.c_str(); }
  void SetRootTitle(const char* title) { mRootTitle = title ? title : ""; }
  int GetPrefix() const noexcept { return mPrefix; }
  void SetPrefix(int prefix) noexcept { mPrefix = prefix; }
  bool GetMultiCheck() const noexcept { return mMultiCheck; }
  void SetMultiCheck(bool multi) noexcept { mMultiCheck = multi; }
  void CheckItem(int idx, bool state) noexcept
  {
    if (Item* it = GetItem(idx))
      it->SetChecked(state);
  }
  // Checks idx and unchecks every other item; an idx outside the range unchecks them all.
  void CheckItemAlone(int idx) noexcept
  {
    for (int i = 0; i < NItems(); ++i)
      GetItem(i)->SetChecked(i == idx);
  }

private:
  std::string mRootTitle;
  int mPrefix;
  bool mMultiCheck;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
};

} // namespace igraphics
} // namespace iplug
