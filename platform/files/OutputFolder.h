#pragma once

#include <string>

namespace vcfiles
{

// Makes a folder for a tool's output, but not a missing parent: a mistyped path should not grow a tree.
// True when the folder is there; otherwise false with *error saying why.
bool MakeOutputFolder(const std::string& folder, std::string* error);

} // namespace vcfiles
