// The message box of the alerts: caption, text and owner as a user sees them. A helper thread
// waits for the box (with a deadline), reads it and presses OK.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "core/core_texts.h"
#include "platform/win32/user_owners.h"
#include "platform/win32/win32_alerts.h"

namespace tunesafe {
namespace {

// "<path> に書き込めません": a message of the program.
const std::string kText = std::string("R:\\cfg\\Tunesafe.ini") + kCannotWriteSuffix;

struct SeenBox {
  bool found = false;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
};

struct BoxSearch {
  DWORD process = GetCurrentProcessId();
  HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof(class_name));
  if (process == search->process && std::string(class_name) == "#32770" &&
      IsWindowVisible(window)) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

// Waits up to 20 s for this process's message box, records it and closes it with OK.
SeenBox ReadAndCloseBox() {
  SeenBox seen;
  const DWORD deadline = GetTickCount() + 20000;
  BoxSearch search;
  while (search.box == nullptr && GetTickCount() < deadline) {
    EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) Sleep(10);
  }
  if (search.box == nullptr) return seen;
  seen.found = true;
  char buffer[512] = {};
  GetWindowTextA(search.box, buffer, sizeof(buffer));
  seen.caption = buffer;
  GetDlgItemTextA(search.box, 0xFFFF, buffer, sizeof(buffer));  // the box's static text
  seen.text = buffer;
  seen.owner = GetWindow(search.box, GW_OWNER);
  PostMessageA(search.box, WM_COMMAND, IDOK, 0);
  return seen;
}

TEST(AlertsTest, MessageShowsTheTextUnderTheApplicationTitleOwnedByTheGivenWindow) {
  const UniqueWindow owner_window(CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                nullptr, GetModuleHandleA(nullptr), nullptr));
  const HWND owner = owner_window.Get();
  ASSERT_NE(owner, nullptr);
  Win32Alerts alerts([owner] { return owner; });

  SeenBox seen;
  std::thread reader([&seen] { seen = ReadAndCloseBox(); });
  alerts.Message(kText);  // returns when the box is closed
  reader.join();

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, kApplicationTitle);
  EXPECT_EQ(seen.text, kText);
  EXPECT_EQ(seen.owner, owner);
}

TEST(AlertsTest, SetOwnerReplacesTheOwner) {
  const UniqueWindow owner_window(CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                nullptr, GetModuleHandleA(nullptr), nullptr));
  const HWND owner = owner_window.Get();
  Win32Alerts alerts;
  alerts.SetOwner(owner);
  SeenBox seen;
  std::thread reader([&seen] { seen = ReadAndCloseBox(); });
  alerts.Message("x");
  reader.join();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.owner, owner);
}

}  // namespace
}  // namespace tunesafe
