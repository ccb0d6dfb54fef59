#pragma once

#include <string>

/** Where the editor's fonts and pictures live for the module that holds this code, found from the loaded
 *  file itself as the kernel maps it (never from the current directory, nor from the possibly relative name
 *  the host loaded it by):
 *  - a module inside a bundle (`<bundle>/Contents/<arch>/<name>.so`, the VST3 bundle): `Contents/Resources`;
 *  - any other shared object (`<folder>/<name>.so`, the VST2 plug-in): the folder `<folder>/<name>` beside
 * it;
 *  - a program (`<folder>/<program>`, the tests): `<folder>/../Resources`. */
class ModuleResources
{
public:
  /** The file of the module (shared library or executable) that contains the given address; empty when no
   *  file is mapped there. */
  static std::string ModuleFileOf(const void* address);

  /** The resource folder of a module file, by the rules above. Empty for an empty path. */
  static std::string ResourceFolderFor(const std::string& moduleFile);

  /** The resource folder of the module the entry recorded (the module handle), else of the module that
   *  contains this code. */
  static std::string Folder();
};
