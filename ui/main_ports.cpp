/*
 * Builds the main window's ports once, deriving the program's directory and settings path from the
 * running module's file name.
 */
#include "ui/main_ports.h"

#include <windows.h>

#include "core/ansi_text.h"
#include "core/settings_file.h"

namespace tunesafe {
namespace {

std::string ModulePath() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

}  // namespace

// Members initialise in the header's declaration order, so code_page exists before table and the
// paths, and settings_path before profile_store.
MainPorts::MainPorts()
    : alerts([] { return GetActiveWindow(); }),
      table(code_page),
      program_path(ModulePath()),
      program_dir(ProgramDirOf(program_path, code_page)),
      settings_path(SettingsPathFor(program_path, code_page)),
      profile_store(settings_path) {}

}  // namespace tunesafe
