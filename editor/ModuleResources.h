#pragma once

#include <string>

/** Where the editor's fonts and pictures live for the module that holds this code: the bundle's
 *  Contents/Resources/, found from the loaded library's own file as the kernel maps it (never from the
 * current directory, nor from the possibly relative name the host loaded it by). */
class ModuleResources
{
public:
  /** Folder of the module (shared library or executable) that contains the given address; empty when no
   *  file is mapped there. */
  static std::string ModuleFolderOf(const void* address);

  /** The resource folder beside a module folder: <module folder>/../Resources. Empty for an empty folder. */
  static std::string ResourceFolderFor(const std::string& moduleFolder);

  /** The resource folder of the module that contains this code. */
  static std::string Folder();
};
