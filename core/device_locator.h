// Finds the drive that carries iPod_Control and shows it in the main window.
#pragma once

#include "core/core_texts.h"
#include "core/ports.h"

namespace tunesafe {

class DeviceLocator {
 public:
  DeviceLocator(DriveSystem& drives, MainFields& fields, Alerts& alerts);
  // True when a drive was found: C0_01 then holds its text and the scan root.
  bool LocateDevice();

 private:
  DriveSystem& drives_;
  MainFields& fields_;
  Alerts& alerts_;
};

}  // namespace tunesafe
