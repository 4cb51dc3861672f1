// What the main window works with, built by the application shell and handed to the window: the
// Win32 adapters of the core's ports, the media table and the program's paths. It outlives the
// window.
#pragma once

#include <string>

#include "core/media_table.h"
#include "platform/win32/win32_alerts.h"
#include "platform/win32/win32_code_page.h"
#include "platform/win32/win32_directory_lister.h"
#include "platform/win32/win32_drive_system.h"
#include "platform/win32/win32_export_report.h"
#include "platform/win32/win32_process_launcher.h"
#include "platform/win32/win32_profile_store.h"

namespace tunesafe {

struct MainPorts {
  MainPorts();
  MainPorts(const MainPorts&) = delete;
  MainPorts& operator=(const MainPorts&) = delete;

  Win32CodePage code_page;
  Win32DriveSystem drives;
  Win32DirectoryLister lister;
  Win32ProcessLauncher launcher;
  // A message box belongs to the window active when it shows.
  Win32Alerts alerts;
  MediaTable table;
  std::string program_path;  // the program file, as GetModuleFileNameA reports it
  std::string program_dir;
  std::string settings_path;
  Win32ProfileStore profile_store;
  Win32ExportReport export_report;
};

}  // namespace tunesafe
