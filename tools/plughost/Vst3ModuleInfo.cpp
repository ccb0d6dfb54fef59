/*
 * Builds the moduleinfo.json text from a module that is already loaded: the factory's vendor
 * fields and flag bits, then one entry per class in the order Classes() holds them. Because
 * ordered_json keeps keys in insertion order, the output follows the order written here rather
 * than an alphabetical one. Each class's sub-category string becomes a JSON array.
 */
#include "Vst3ModuleInfo.h"

#include "Vst3Module.h"
#include "vst3/IPluginFactory.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace vchost
{
namespace
{
/** The sub-category string split at each vertical bar. */
std::vector<std::string> SubCategories(const std::string& text)
{
  std::vector<std::string> list;
  // An empty string gives an empty array, not an array holding one empty string.
  if (text.empty())
    return list;
  size_t start = 0;
  for (;;)
  {
    const size_t bar = text.find('|', start);
    // Example: "Fx|Reverb" gives "Fx", then start moves past the bar and the rest gives "Reverb".
    // A trailing bar adds a final empty entry.
    list.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos)
      return list;
    start = bar + 1;
  }
}
} // namespace

std::string Vst3ModuleInfo::Json(const Vst3Module& module, const std::string& moduleName)
{
  using Steinberg::PFactoryInfo;
  const auto& f = module.Factory();
  nlohmann::ordered_json root;
  root["Name"] = moduleName;
  // The module version is the first class's version. With no classes it is an empty string.
  root["Version"] = module.Classes().empty() ? std::string() : module.Classes().front().version;
  root["Factory Info"] = {
      {"Vendor", f.vendor},
      {"URL", f.url},
      {"E-Mail", f.email},
      {"Flags",
       {{"Unicode", (f.flags & PFactoryInfo::kUnicode) != 0},
        {"Classes Discardable", (f.flags & PFactoryInfo::kClassesDiscardable) != 0},
        {"Component Non Discardable", (f.flags & PFactoryInfo::kComponentNonDiscardable) != 0}}}};
  nlohmann::ordered_json classes = nlohmann::ordered_json::array();
  for (const auto& c : module.Classes())
  {
    nlohmann::ordered_json entry;
    entry["CID"] = c.cid;
    entry["Category"] = c.category;
    entry["Name"] = c.name;
    entry["Vendor"] = c.vendor;
    entry["Version"] = c.version;
    entry["SDKVersion"] = c.sdkVersion;
    entry["Sub Categories"] = SubCategories(c.subCategories);
    entry["Class Flags"] = c.classFlags;
    entry["Cardinality"] = c.cardinality;
    classes.push_back(std::move(entry));
  }
  root["Classes"] = std::move(classes);
  // Indented by two spaces, with a trailing newline.
  return root.dump(2) + "\n";
}
} // namespace vchost
