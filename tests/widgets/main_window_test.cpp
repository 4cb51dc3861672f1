// The main window in-process under Wine: its form, the windowed controls at their places with
// their texts, the fields the core writes, the reachability rule, the information page's
// address and the start-up show commands.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <memory>
#include <string>

#include "core/core_texts.h"
#include "core/media_table.h"
#include "platform/win32/handle.h"
#include "platform/win32/win32_code_page.h"
#include "ui/Mainwindow1.h"
#include "ui/app.h"
#include "ui/main_ports.h"
#include "ui/main_window_texts.h"
#include "ui/window_layout.h"

namespace {

namespace text = tunesafe::main_window_texts;

// A control's place in the main window: its place in its panel, moved by the panel's.
RECT InPanel(const tunesafe::widgets::Bounds& panel, const tunesafe::widgets::Bounds& place) {
  // Offsets the panel-relative rectangle by the panel's top-left corner. For example, a panel at
  // 6,98 and a place at 260,8 of 40 x 20 give 266,106 to 306,126.
  const RECT rect = place.ToRect();
  return RECT{panel.left + rect.left, panel.top + rect.top, panel.left + rect.right,
              panel.top + rect.bottom};
}

RECT PlaceInMainWindow(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Screen coordinates are mapped into the main window's client area through the global MainForm1,
  // so a form must exist. Since the form has no caption or frame, its client origin is its window
  // origin.
  MapWindowPoints(nullptr, MainForm1->Handle(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string TextOf(HWND window) {
  char buffer[512] = {};
  // Longer texts are cut to 511 characters.
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Each test builds its own form, which MainForm1 then points to, and TearDown destroys it.
  void SetUp() override { form_ = std::make_unique<TMainForm1>(ports_); }
  void TearDown() override { form_.reset(); }
  tunesafe::MainPorts ports_;
  std::unique_ptr<TMainForm1> form_;
};

TEST_F(MainWindowTest, FormIsTheBorderlessTaskbarWindowOfTheLayout) {
  EXPECT_EQ(MainForm1, form_.get());
  HWND window = form_->Handle();
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "TMainForm1");
  EXPECT_EQ(TextOf(window), tunesafe::kApplicationTitle);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, layout::kMainForm1.left);
  EXPECT_EQ(rect.top, layout::kMainForm1.top);
  EXPECT_EQ(rect.right - rect.left, layout::kMainForm1.width);
  EXPECT_EQ(rect.bottom - rect.top, layout::kMainForm1.height);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const LONG_PTR ex_style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX));
  EXPECT_TRUE(ex_style & WS_EX_APPWINDOW);
  EXPECT_TRUE(ex_style & WS_EX_ACCEPTFILES);  // DragAcceptFiles
  // Tag is 0 on a freshly built form, before any activation.
  EXPECT_EQ(form_->Tag(), 0);
}

TEST_F(MainWindowTest, ConstructionSetsErrorModeProgramDirAndHeaderRow) {
  EXPECT_EQ(GetErrorMode() & SEM_FAILCRITICALERRORS, static_cast<UINT>(SEM_FAILCRITICALERRORS));
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Erasing from the last backslash removes the separator and the file name, leaving the folder
  // without a trailing backslash.
  folder.erase(folder.find_last_of('\\'));
  EXPECT_EQ(form_->ProgramDir(), folder);
  // Row 0 of the grid is the header row.
  EXPECT_EQ(form_->StringGrid1().Cell(tunesafe::kFolderColumn, 0), tunesafe::kHeaderFolder);
  EXPECT_EQ(form_->StringGrid1().Cell(tunesafe::kFileColumn, 0), tunesafe::kHeaderFile);
}

TEST_F(MainWindowTest, WindowedControlsSitAtTheirPlaces) {
  struct Case {
    const char* name;
    HWND window;
    RECT expected;  // in the main window: parent place + control place
  };
  const Case cases[] = {
      {"Panel0", form_->Panel0->Handle(), layout::kMainPanel0.ToRect()},
      {"Panel1", form_->Panel1->Handle(), layout::kMainPanel1.ToRect()},
      {"Panel2", form_->Panel2->Handle(), layout::kMainPanel2.ToRect()},
      {"Panel3", form_->Panel3->Handle(), layout::kMainPanel3.ToRect()},
      {"C0_01", form_->C0_01->Handle(), InPanel(layout::kMainPanel1, layout::kMainC0_01)},
      {"C0_02", form_->C0_02->Handle(), InPanel(layout::kMainPanel1, layout::kMainC0_02)},
      {"RadioButton1", form_->RadioButton1->Handle(),
       InPanel(layout::kMainPanel1, layout::kMainRadioButton1)},
      {"RadioButton2", form_->RadioButton2->Handle(),
       InPanel(layout::kMainPanel1, layout::kMainRadioButton2)},
      {"RadioButton3", form_->RadioButton3->Handle(),
       InPanel(layout::kMainPanel1, layout::kMainRadioButton3)},
  };
  for (const Case& c : cases) {
    const RECT place = PlaceInMainWindow(c.window);
    EXPECT_EQ(place.left, c.expected.left) << c.name;
    EXPECT_EQ(place.top, c.expected.top) << c.name;
    EXPECT_EQ(place.right, c.expected.right) << c.name;
    EXPECT_EQ(place.bottom, c.expected.bottom) << c.name;
  }
}

TEST_F(MainWindowTest, StartStateOfTheFields) {
  EXPECT_EQ(TextOf(form_->C0_01->Handle()), "");
  EXPECT_EQ(TextOf(form_->C0_02->Handle()), "");
  EXPECT_EQ(TextOf(form_->RadioButton1->Handle()), text::kScopeBoth);
  EXPECT_EQ(TextOf(form_->RadioButton2->Handle()), text::kScopeMusic);
  EXPECT_EQ(TextOf(form_->RadioButton3->Handle()), text::kScopeMovies);
  EXPECT_TRUE(form_->ScopeChecked(tunesafe::Scope::kMusicAndMovies));
  EXPECT_FALSE(form_->ScopeChecked(tunesafe::Scope::kMusicOnly));
  EXPECT_FALSE(form_->ScopeChecked(tunesafe::Scope::kMoviesOnly));
  // The start button begins disabled with a maroon caption, the same pair that
  // SetStartButton(kClMaroon, false) sets later.
  EXPECT_FALSE(form_->Button10->Enabled());
  EXPECT_EQ(form_->Button10->CaptionColour(), tunesafe::kClMaroon);
  // The edits are read-only and no tab stops; the choices are.
  for (HWND edit : {form_->C0_01->Handle(), form_->C0_02->Handle()}) {
    EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongPtrA(edit, GWL_STYLE) & WS_TABSTOP);
  }
  EXPECT_TRUE(GetWindowLongPtrA(form_->RadioButton1->Handle(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(MainWindowTest, FieldsTheCoreWritesReachTheControls) {
  const std::string drive_text = std::string(tunesafe::kDriveTextPrefix) + "Q:";
  const std::string count_text = "9" + std::string(tunesafe::kFilesUnit);
  form_->SetDriveText(drive_text);
  form_->SetScanRoot("Q:\\iPod_Control");
  form_->SetCountText(count_text);
  // The drive edit shows exactly what DriveText returns.
  EXPECT_EQ(TextOf(form_->C0_01->Handle()), form_->DriveText());
  EXPECT_EQ(form_->DriveText(), drive_text);
  EXPECT_EQ(form_->ScanRoot(), "Q:\\iPod_Control");
  EXPECT_EQ(TextOf(form_->C0_02->Handle()), count_text);

  form_->SetStartButton(tunesafe::kClWhite, true);
  EXPECT_TRUE(form_->Button10->Enabled());
  EXPECT_EQ(form_->Button10->CaptionColour(), tunesafe::kClWhite);
  form_->SetStartButton(tunesafe::kClMaroon, false);
  EXPECT_FALSE(form_->Button10->Enabled());
  EXPECT_EQ(form_->Button10->CaptionColour(), tunesafe::kClMaroon);

  // Unchecking runs no click handler, so no scan starts.
  form_->SetScopeChecked(tunesafe::Scope::kMusicAndMovies, false);
  EXPECT_FALSE(form_->ScopeChecked(tunesafe::Scope::kMusicAndMovies));

  // A negative left is stored as given.
  form_->SetLeft(-8);
  form_->SetTop(40);
  EXPECT_EQ(form_->Left(), -8);
  EXPECT_EQ(form_->Top(), 40);
  form_->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  form_->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
}

// Minimised, the window's place is the one it is restored to, never the parking place of
// minimised windows: that is what the settings file keeps.
TEST_F(MainWindowTest, PlaceWhileMinimisedIsTheRestoredPlace) {
  form_->SetLeft(100);
  form_->SetTop(50);
  form_->SetVisible(true);
  // One minimising command activates the window and the other does not; both must leave Left and
  // Top at the restored place.
  for (int command : {SW_MINIMIZE, SW_SHOWMINNOACTIVE}) {
    ShowWindow(form_->Handle(), command);
    ASSERT_TRUE(IsIconic(form_->Handle())) << command;
    EXPECT_EQ(form_->Left(), 100) << command;
    EXPECT_EQ(form_->Top(), 50) << command;
    ShowWindow(form_->Handle(), SW_RESTORE);
    EXPECT_EQ(form_->Left(), 100) << command;
    EXPECT_EQ(form_->Top(), 50) << command;
  }
}

bool HasTaskbarButton(HWND window) {
  const LONG_PTR ex_style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  // The taskbar's rule: a visible window gets a button if it has WS_EX_APPWINDOW, or if it has no
  // owner and is not a tool window.
  return IsWindowVisible(window) &&
         ((ex_style & WS_EX_APPWINDOW) ||
          (!GetWindow(window, GW_OWNER) && !(ex_style & WS_EX_TOOLWINDOW)));
}

// Hidden (during a backup run), the main window leaves the taskbar button to a window of no
// size that carries the application title; a close of that window is the main window's close.
TEST_F(MainWindowTest, TaskbarButtonStaysWhileTheWindowIsHidden) {
  const HWND taskbar = form_->Taskbar().Handle();
  EXPECT_EQ(TextOf(taskbar), tunesafe::kApplicationTitle);
  struct Step {
    bool main_visible;
    bool main_button, taskbar_button;
  };
  // Shown, hidden, shown again: the button moves from the main window to the empty window and
  // back.
  for (const Step& step :
       {Step{true, true, false}, Step{false, false, true}, Step{true, true, false}}) {
    form_->SetVisible(step.main_visible);
    EXPECT_EQ(HasTaskbarButton(form_->Handle()), step.main_button) << step.main_visible;
    EXPECT_EQ(HasTaskbarButton(taskbar), step.taskbar_button) << step.main_visible;
  }
  RECT rect{};
  GetWindowRect(taskbar, &rect);
  // The window that carries the title has no size, so it never shows on screen.
  EXPECT_TRUE(IsRectEmpty(&rect));

  form_->SetVisible(false);
  MSG message;
  // Both a plain WM_CLOSE and a system-menu close must post WM_QUIT, which PeekMessage removes,
  // while the empty window itself survives.
  for (UINT close : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_SYSCOMMAND)}) {
    SendMessageA(taskbar, close, close == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << close;
    EXPECT_TRUE(IsWindow(taskbar)) << close;
  }
}

// Closed before the first activation (started minimised and closed from the taskbar), the
// window never read the settings file and does not overwrite it with its defaults.
TEST_F(MainWindowTest, CloseBeforeTheSettingsWereReadKeepsTheFile) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string settings(path);
  // Keeps the trailing backslash, so the file name can be added straight after it.
  settings.erase(settings.find_last_of('\\') + 1);
  settings += "Tunesafe.ini";
  const std::string saved = "[SET]\r\nM_LEFT=300\r\nM_TOP=200\r\n[SET1]\r\nC0_R1=0\r\nC0_R2=1\r\n";
  // CREATE_ALWAYS replaces any file left by an earlier run.
  tunesafe::UniqueHandle file(CreateFileA(settings.c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  DWORD written = 0;
  WriteFile(file.Get(), saved.data(), static_cast<DWORD>(saved.size()), &written, nullptr);
  // Closes the file before the form can touch it.
  file.Reset();
  // Shown minimised without activation, so the first activation, which would read the settings,
  // never runs.
  ShowWindow(form_->Handle(), SW_SHOWMINNOACTIVE);
  SendMessageA(form_->Handle(), WM_CLOSE, 0, 0);
  MSG message;
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // 256 bytes is more than the saved text, so one read gets all of it.
  std::string kept(256, '\0');
  file.Reset(CreateFileA(settings.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  DWORD read = 0;
  ReadFile(file.Get(), kept.data(), static_cast<DWORD>(kept.size()), &read, nullptr);
  file.Reset();
  kept.resize(read);
  // The file is deleted before the comparison, so a failing check does not leave it behind.
  DeleteFileA(settings.c_str());
  EXPECT_EQ(kept, saved);
}

// A window of the form's size at left,top is reachable when at least one of its pixels lies on the
// primary screen given by the system metrics. Off by one pixel in either direction flips the
// result.
TEST_F(MainWindowTest, ReachableWhenAnyPixelLiesOnAMonitor) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const int form_width = layout::kMainForm1.width;
  const int form_height = layout::kMainForm1.height;
  struct Case {
    int left, top;
    bool reachable;
  };
  const Case cases[] = {
      {0, 0, true},
      {1 - form_width, 0, true},  // one column on the screen
      {-form_width, 0, false},
      {width - 1, 0, true},
      {width, 0, false},
      {0, 1 - form_height, true},
      {0, -form_height, false},
      {0, height - 1, true},
      {0, height, false},
      {-5000, -5000, false},
      // The ends of the int range: the far edge must not wrap round onto the screen.
      {INT_MAX, 0, false},
      {0, INT_MAX, false},
      {INT_MAX - form_width + 1, 0, false},
      {INT_MIN, INT_MIN, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(form_->IsReachable(c.left, c.top), c.reachable) << c.left << "," << c.top;
  }
}

// The address carries the program file's base name with its last extension dropped, and with
// spaces, ampersands and hashes percent-encoded in upper-case hex. Inner dots stay, and a name
// without an extension is kept whole.
TEST(InfoPageAddressTest, BaseNameOfTheProgramFileEncoded) {
  const tunesafe::Win32CodePage code_page;
  struct Case {
    const char* program_path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Tunesafe\\Tunesafe.exe", "http://h.example/info.php?pf=w&sn=Tunesafe"},
      {"C:\\my.tool.exe", "http://h.example/info.php?pf=w&sn=my.tool"},
      {"C:\\tools\\noext", "http://h.example/info.php?pf=w&sn=noext"},
      {"C:\\Program Files\\a b&c#d.exe", "http://h.example/info.php?pf=w&sn=a%20b%26c%23d"},
      // ソ表.exe: both characters end in the byte of "\", which is no separator there.
      {"C:\\x\\\x83\x5c\x95\x5c.exe", "http://h.example/info.php?pf=w&sn=%83%5C%95%5C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InfoPageAddress("h.example", c.program_path, code_page), c.expected)
        << c.program_path;
  }
}

// Only the three minimising show commands count; hidden, normal, maximised, restore and default
// starts do not.
TEST(StartsMinimisedTest, OnlyTheMinimisingShowCommands) {
  for (int command : {SW_SHOWMINNOACTIVE, SW_MINIMIZE, SW_SHOWMINIMIZED}) {
    EXPECT_TRUE(tunesafe::StartsMinimised(static_cast<unsigned short>(command))) << command;
  }
  for (int command : {SW_HIDE, SW_SHOWNORMAL, SW_SHOW, SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE,
                      SW_RESTORE, SW_SHOWDEFAULT}) {
    EXPECT_FALSE(tunesafe::StartsMinimised(static_cast<unsigned short>(command))) << command;
  }
}

}  // namespace
