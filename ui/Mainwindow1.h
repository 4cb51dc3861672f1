// The main window: a borderless 326 x 313 window with its own red title strip, the set-up
// instructions, the status panel (drive, file count, scope choice, refresh) and the start
// panel. It wires the core to the media table and the Win32 adapters that the application
// shell builds and hands to it (MainPorts); the core reads and writes the window through
// MainFields.
#pragma once

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <memory>
#include <string>

#include "core/media_table.h"
#include "core/ports.h"
#include "core/settings_file.h"
#include "ui/taskbar_window.h"
#include "ui/widgets/app_hint.h"
#include "ui/widgets/edit.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/form.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/radio_button.h"
#include "ui/widgets/shadow_label.h"
#include "ui/widgets/shape.h"
#include "ui/window_layout.h"

namespace tunesafe {
struct MainPorts;
}  // namespace tunesafe

class TMainForm1 : public tunesafe::widgets::Form, public tunesafe::MainFields {
 public:
  static constexpr int kWidth = layout::kMainForm1.width;
  static constexpr int kHeight = layout::kMainForm1.height;

  // `ports` are the adapters, the media table and the paths the window works with; they
  // outlive the window.
  explicit TMainForm1(tunesafe::MainPorts& ports);
  ~TMainForm1() override;

  // Handlers, in the form's order.
  void FormClose();
  void Button10Click();
  void Button4Click();
  void Button3Click();
  void Button2Click();
  void Button1Click();
  void FormActivate();
  void Button12Click();
  void Button13Click();
  void RadioButton1Click();

  // MainFields
  std::string DriveText() const override;
  void SetDriveText(const std::string& text) override;
  std::string ScanRoot() const override;
  void SetScanRoot(const std::string& root) override;
  void SetCountText(const std::string& text) override;
  void SetStartButton(tunesafe::Colour caption_colour, bool enabled) override;
  bool ScopeChecked(tunesafe::Scope scope) const override;
  void SetScopeChecked(tunesafe::Scope scope, bool checked) override;
  // The window's place; while it is minimised, the place it is restored to.
  int Left() const override { return RestoredPlace().x; }
  int Top() const override { return RestoredPlace().y; }
  void SetLeft(int left) override { Form::SetLeft(left); }
  void SetTop(int top) override { Form::SetTop(top); }
  bool IsReachable(int left, int top) const override;
  // Hidden, the window leaves its taskbar button to the taskbar window until it shows again.
  void SetVisible(bool visible) override;
  void RepaintNow() override;

  const std::string& ProgramDir() const;
  // The window that holds the taskbar button while this one is hidden.
  tunesafe::TaskbarWindow& Taskbar() { return *taskbar_; }
  tunesafe::MediaTable& StringGrid1();

  // The controls, in the form's order. The hidden grid is the media table, the hidden drive
  // list is the drive adapter; "(0 MB)" and the never-shown push button are left out.
  std::unique_ptr<tunesafe::widgets::AppHint> AppHint1;
  tunesafe::widgets::Panel* Panel0 = nullptr;
  tunesafe::widgets::Shape* Shape9 = nullptr;
  tunesafe::widgets::Shape* Shape0 = nullptr;
  tunesafe::widgets::Label* Label1 = nullptr;
  tunesafe::widgets::Panel* Panel1 = nullptr;
  tunesafe::widgets::Shape* Shape1 = nullptr;
  tunesafe::widgets::FadeButton* Button4 = nullptr;
  tunesafe::widgets::FadeButton* Button3 = nullptr;
  tunesafe::widgets::FadeButton* Button2 = nullptr;
  tunesafe::widgets::FadeButton* Button1 = nullptr;
  tunesafe::widgets::Panel* Panel3 = nullptr;
  tunesafe::widgets::FadeButton* Button10 = nullptr;
  tunesafe::widgets::Shape* Shape3 = nullptr;
  tunesafe::widgets::Edit* C0_01 = nullptr;
  tunesafe::widgets::ShadowLabel* L0_01 = nullptr;
  tunesafe::widgets::Edit* C0_02 = nullptr;
  tunesafe::widgets::ShadowLabel* L0_02 = nullptr;
  tunesafe::widgets::RadioButton* RadioButton1 = nullptr;
  tunesafe::widgets::RadioButton* RadioButton2 = nullptr;
  tunesafe::widgets::RadioButton* RadioButton3 = nullptr;
  tunesafe::widgets::ShadowLabel* ShadowLabel1 = nullptr;
  tunesafe::widgets::FadeButton* Button12 = nullptr;
  tunesafe::widgets::Label* Label0_2 = nullptr;
  tunesafe::widgets::Label* Label0_1 = nullptr;
  tunesafe::widgets::Label* Label2 = nullptr;
  tunesafe::widgets::Panel* Panel2 = nullptr;
  tunesafe::widgets::FadeButton* Button13 = nullptr;
  tunesafe::widgets::Label* Label3 = nullptr;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  LRESULT OnNcHitTest(POINT screen) override { return WMNCHitTest(screen); }

 private:
  void CreateTitleStrip();
  void CreateInstructions();
  void CreateStatusPanel();
  void CreateStartPanel();

  // Every point of the window's own surface drags the window.
  LRESULT WMNCHitTest(POINT screen);
  // Dropped files are accepted and ignored.
  void WMDropFiles(HDROP drop);
  // Tab and the arrow keys: the focus moves to the next control that takes it.
  void WMNextDlgCtl(WPARAM wparam, LPARAM lparam);
  // The first activation waits while the window is minimised: it runs on the activation that
  // shows the window, or on the restore that follows an activation while minimised.
  void OnActivate(WPARAM wparam);
  void OnRestored();
  // The close of the window, from "×", the taskbar or Alt+Tab: the settings are written, and
  // the program ends; during a backup run it ends when the run has returned.
  void WMClose();
  POINT RestoredPlace() const;

  tunesafe::widgets::RadioButton& Radio(tunesafe::Scope scope) const;
  tunesafe::SettingsFile Settings();
  void ShellOpen(const std::string& file);

  tunesafe::MainPorts& ports_;
  std::unique_ptr<tunesafe::TaskbarWindow> taskbar_;
  bool in_first_activation_ = false;
  bool settings_read_ = false;     // the settings file is written only after it was read
  bool backup_going_ = false;      // a backup run has not returned yet
  bool end_after_backup_ = false;  // closed during a backup run
};

// The one main window; null before it is created and after it is destroyed.
extern TMainForm1* MainForm1;

// The information page's address: "http://" + host + "/info.php?pf=w&sn=" + the program
// file's base name, percent-encoded so that any name reaches the page whole.
std::string InfoPageAddress(const std::string& host, const std::string& program_path,
                            const tunesafe::CodePage& code_page);
