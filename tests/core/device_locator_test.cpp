/*
 * Checks DeviceLocator against fakes that all write into one shared CallLog, so each test can
 * assert both the fields left behind and the exact order of calls. Drives are described by item
 * texts plus a map from "<drive>\\iPod_Control" paths to what lies there. The expected logs show
 * the drive text emptied, the items read, and each item's marker path probed in turn until one is
 * a folder. A miss ends with a beep, a not-connected drive text, an empty count and a disabled
 * start button.
 */
#include "core/device_locator.h"

#include <gtest/gtest.h>

#include <string>

#include "core/core_texts.h"
#include "tools/fakes/fake_filesystem.h"
#include "tools/fakes/fakes.h"

namespace tunesafe {
namespace {

using testing::CallLog;
using testing::FakeAlerts;
using testing::FakeDriveSystem;
using testing::FakeMainFields;
using PathKind = FakeDriveSystem::PathKind;

// "ドライブ E:", from the core's texts (core_texts_test pins their bytes).
const std::string kDriveE = std::string(kDriveTextPrefix) + "E:";

class DeviceLocatorTest : public ::testing::Test {
 protected:
  void AddDrive(const std::string& item, PathKind marker = PathKind::kFolder) {
    drives_.items.push_back(item);
    // Only the first two characters form the key, so "G: [IPOD]" registers "G:\\iPod_Control".
    drives_.paths[item.substr(0, 2) + "\\iPod_Control"] = marker;
  }

  CallLog log_;
  FakeDriveSystem drives_{log_};
  FakeMainFields fields_{log_};
  FakeAlerts alerts_{log_};
  // Declared after the fakes, so they are constructed before the locator takes references to them.
  DeviceLocator locator_{drives_, fields_, alerts_};
};

TEST_F(DeviceLocatorTest, FirstDriveWithTheMarkerFolderWinsAndTheNextIsNotProbed) {
  AddDrive("E:");
  AddDrive("G: [IPOD]");
  fields_.count_text = "7 files";

  EXPECT_TRUE(locator_.LocateDevice());
  EXPECT_EQ(fields_.drive_text, kDriveE);
  EXPECT_EQ(fields_.scan_root, "E:\\iPod_Control");
  // The log ends at E:'s probe, so G: is never looked at.
  const CallLog expected = {
      "SetDriveText ",
      "DriveItems",
      "DirectoryExists E:\\iPod_Control",
      "SetDriveText " + kDriveE,
      "SetScanRoot E:\\iPod_Control",
      "RepaintNow",
  };
  EXPECT_EQ(log_, expected);  // no beep; the count text and the start button are left alone
  EXPECT_EQ(fields_.count_text, "7 files");
}

TEST_F(DeviceLocatorTest, DrivesThatAreNotTheDeviceAreSkipped) {
  struct Case {
    const char* name;
    void (*arrange)(FakeDriveSystem& drives);
  };
  const Case cases[] = {
      {"a probe that throws (an empty card-reader slot)",
       [](FakeDriveSystem& d) { d.failing.insert("D:\\iPod_Control"); }},
      {"a file named iPod_Control",
       [](FakeDriveSystem& d) { d.paths["D:\\iPod_Control"] = PathKind::kFile; }},
      {"no marker at all", [](FakeDriveSystem&) {}},
  };
  // Each case builds its own log and fakes, so one case's paths and calls cannot leak into the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallLog log;
    FakeDriveSystem drives(log);
    FakeMainFields fields(log);
    FakeAlerts alerts(log);
    drives.items = {"D:", "F: [DATA]"};
    drives.paths["F:\\iPod_Control"] = PathKind::kFolder;
    // Runs after F:'s marker is set, so only D:'s probe differs between cases, and each must still
    // reach F:.
    c.arrange(drives);

    EXPECT_TRUE(DeviceLocator(drives, fields, alerts).LocateDevice());
    EXPECT_EQ(fields.drive_text, std::string(kDriveTextPrefix) + "F:");
    EXPECT_EQ(fields.scan_root, "F:\\iPod_Control");
  }
}

TEST_F(DeviceLocatorTest, DriveIsTakenFromTheItemsFirstTwoCharactersInUpperCase) {
  // A lower-case item still gives the upper-case "E:" in both the drive text and the scan root.
  drives_.items = {"e: [my ipod]"};
  drives_.paths["E:\\iPod_Control"] = PathKind::kFolder;
  EXPECT_TRUE(locator_.LocateDevice());
  EXPECT_EQ(fields_.drive_text, kDriveE);
  EXPECT_EQ(fields_.scan_root, "E:\\iPod_Control");
}

TEST_F(DeviceLocatorTest, NoDeviceBeepsSaysNotConnectedAndDisablesTheStartButton) {
  AddDrive("C: [SYSTEM]", PathKind::kFile);
  fields_.scan_root = "G:\\iPod_Control";  // left by an earlier scan
  fields_.count_text = "12 files";
  fields_.start_colour = kClWhite;
  fields_.start_enabled = true;

  EXPECT_FALSE(locator_.LocateDevice());
  const CallLog expected = {
      "SetDriveText ",
      "DriveItems",
      "DirectoryExists C:\\iPod_Control",
      "RepaintNow",
      "Beep",
      std::string("SetDriveText ") + kNotConnected,
      "SetCountText ",
      "SetStartButton 128 disabled",
  };
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(fields_.drive_text, kNotConnected);
  EXPECT_EQ(fields_.count_text, "");
  EXPECT_EQ(fields_.start_colour, 128u);
  EXPECT_FALSE(fields_.start_enabled);
  EXPECT_EQ(fields_.scan_root, "G:\\iPod_Control");
}

// The first run finds no drives at all; the same locator then succeeds, so nothing from the failed
// run blocks the next.
TEST_F(DeviceLocatorTest, DeviceConnectedLaterIsFoundByTheNextRun) {
  EXPECT_FALSE(locator_.LocateDevice());
  AddDrive("H:");
  EXPECT_TRUE(locator_.LocateDevice());
  EXPECT_EQ(fields_.scan_root, "H:\\iPod_Control");
}

}  // namespace
}  // namespace tunesafe
