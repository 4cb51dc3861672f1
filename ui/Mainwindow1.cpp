#include "ui/Mainwindow1.h"

#include <climits>
#include <optional>

#include "core/ansi_text.h"
#include "core/backup_runner.h"
#include "core/colours.h"
#include "core/device_locator.h"
#include "core/error.h"
#include "core/media_scanner.h"
#include "platform/win32/error_mode.h"
#include "ui/Progresswindow1.h"
#include "ui/app.h"
#include "ui/main_ports.h"
#include "ui/main_window_texts.h"
#include "ui/widgets/fade_button_styles.h"
#include "ui/widgets/font.h"
#include "ui/window_layout.h"

#ifndef TUNESAFE_INFO_HOST
#define TUNESAFE_INFO_HOST "www.example.com"
#endif

namespace w = tunesafe::widgets;
namespace text = tunesafe::main_window_texts;

TMainForm1* MainForm1 = nullptr;

namespace {

// The maker's web host of the information page, set at build time.
constexpr char kInfoHost[] = TUNESAFE_INFO_HOST;
constexpr char kInfoPath[] = "/info.php?pf=w&sn=";
constexpr char kUserGuide[] = "\\Readme.txt";
constexpr char kITunesProgram[] = "iTunes.exe";

w::FormArgs FormSettings() {
  w::FormArgs args;
  args.class_name = "TMainForm1";
  args.caption = tunesafe::kApplicationTitle;
  args.bounds = layout::kMainForm1;
  args.colour = tunesafe::kClWhite;
  args.extra_ex_style = WS_EX_APPWINDOW;  // a taskbar button of its own
  return args;
}

w::FontStyle TextFont(int height = -11, bool bold = false) {
  return w::FontStyle{w::kFaceMsPGothic, height, bold, false, tunesafe::kDarkText};
}

w::LabelArgs TextLabel(w::Bounds bounds, const char* caption, tunesafe::Colour background,
                       bool word_wrap = false) {
  w::LabelArgs args;
  args.bounds = bounds;
  args.caption = caption;
  args.font = TextFont();
  args.colour = background;
  args.auto_size = !word_wrap;
  args.word_wrap = word_wrap;
  return args;
}

w::ShadowLabelArgs FieldCaption(w::Bounds bounds, const char* caption) {
  w::ShadowLabelArgs args;
  args.bounds = bounds;
  args.caption = caption;
  args.font = TextFont(-11, true);
  args.alignment = w::Alignment::kRight;
  return args;
}

// "info.", "?", "_", "×": the window buttons.
w::FadeButtonArgs WindowButton(w::Bounds bounds, const char* caption, const char* hint,
                               std::function<void()> on_click) {
  w::FadeButtonArgs args = w::WindowButtonStyle();
  args.bounds = bounds;
  args.caption = caption;
  args.hint = hint;
  args.on_click = std::move(on_click);
  return args;
}

// The refresh and start buttons.
w::FadeButtonArgs PanelButton(w::Bounds bounds, const char* caption, w::FontStyle font,
                              int border_height, bool enabled, const char* hint,
                              std::function<void()> on_click) {
  w::FadeButtonArgs args = w::PushButtonStyle(font);
  args.bounds = bounds;
  args.caption = caption;
  args.border_height = border_height;
  args.enabled = enabled;
  args.hint = hint;
  args.on_click = std::move(on_click);
  return args;
}

w::RadioButtonArgs ScopeChoice(w::Bounds bounds, const char* caption, bool checked,
                               std::function<void()> on_click) {
  w::RadioButtonArgs args;
  args.bounds = bounds;
  args.caption = caption;
  args.checked = checked;
  args.on_click = std::move(on_click);
  return args;
}

w::EditArgs ReadOnlyField(w::Bounds bounds) {
  w::EditArgs args;
  args.bounds = bounds;
  return args;
}

void AddStyle(HWND window, int which, LONG_PTR bits) {
  SetWindowLongPtrA(window, which, GetWindowLongPtrA(window, which) | bits);
}

// Puts a flag back when the first activation ends, however it ends.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

// Tells the progress window that a backup run is going on, until the run returns.
class RunGoingGuard {
 public:
  explicit RunGoingGuard(TProgressForm1& progress) : progress_(progress) {
    progress_.SetRunGoing(true);
  }
  ~RunGoingGuard() { progress_.SetRunGoing(false); }
  RunGoingGuard(const RunGoingGuard&) = delete;
  RunGoingGuard& operator=(const RunGoingGuard&) = delete;

 private:
  TProgressForm1& progress_;
};

}  // namespace

TMainForm1::TMainForm1(tunesafe::MainPorts& ports) : w::Form(FormSettings()), ports_(ports) {
  // A minimise box lets the taskbar button minimise and restore the borderless window.
  AddStyle(Handle(), GWL_STYLE, WS_MINIMIZEBOX);
  AppHint1 = std::make_unique<w::AppHint>();
  CreateTitleStrip();
  CreateInstructions();
  CreateStatusPanel();
  CreateStartPanel();

  taskbar_ = std::make_unique<tunesafe::TaskbarWindow>(
      tunesafe::kApplicationTitle, [this] { WMClose(); },
      [] { return ProgressForm1 && ProgressForm1->Visible() ? ProgressForm1->Handle() : nullptr; });

  DragAcceptFiles(Handle(), TRUE);
  tunesafe::SetCriticalErrorMode();
  MainForm1 = this;
}

TMainForm1::~TMainForm1() {
  if (MainForm1 == this) MainForm1 = nullptr;
}

// The controls drawn on the window's own surface, in drawing order: the strip, the body,
// the title, the two panel shadows.
void TMainForm1::CreateTitleStrip() {
  Shape9 =
      &Add<w::Shape>(w::ShapeArgs{layout::kMainShape9, tunesafe::kClRed, tunesafe::kClBlack, 1});
  Shape0 =
      &Add<w::Shape>(w::ShapeArgs{layout::kMainShape0, tunesafe::kClWhite, tunesafe::kClGray, 2});
  w::LabelArgs title;
  title.bounds = layout::kMainLabel1;
  title.caption = text::kTitleLabel;
  title.font = w::FontStyle{w::kFaceTahoma, -12, true, false, tunesafe::kClWhite};
  title.colour = tunesafe::kClRed;
  Label1 = &Add<w::Label>(title);
  Shape1 = &Add<w::Shape>(
      w::ShapeArgs{layout::kMainShape1, tunesafe::kClSilver, tunesafe::kClSilver, 1});
  Shape3 = &Add<w::Shape>(
      w::ShapeArgs{layout::kMainShape3, tunesafe::kClSilver, tunesafe::kClSilver, 1});

  Panel0 = &Add<w::Panel>(w::PanelArgs{layout::kMainPanel0, tunesafe::kClRed, false});
  Button4 = &Panel0->Add<w::FadeButton>(WindowButton(layout::kMainButton4, text::kInfoCaption,
                                                     text::kInfoHint, [this] { Button4Click(); }));
  Button3 = &Panel0->Add<w::FadeButton>(WindowButton(layout::kMainButton3, text::kGuideCaption,
                                                     text::kGuideHint, [this] { Button3Click(); }));
  Button2 =
      &Panel0->Add<w::FadeButton>(WindowButton(layout::kMainButton2, text::kMinimiseCaption,
                                               text::kMinimiseHint, [this] { Button2Click(); }));
  Button1 = &Panel0->Add<w::FadeButton>(WindowButton(layout::kMainButton1, text::kCloseCaption,
                                                     text::kCloseHint, [this] { Button1Click(); }));
}

// The set-up instructions on the white body, with the link that opens iTunes.
void TMainForm1::CreateInstructions() {
  Label0_2 = &Add<w::Label>(TextLabel(layout::kMainLabel0_2, text::kSetupCopyFiles,
                                      tunesafe::kClWhite, /*word_wrap=*/true));
  Label0_1 =
      &Add<w::Label>(TextLabel(layout::kMainLabel0_1, text::kSetupHeading, tunesafe::kClWhite));
  Label2 = &Add<w::Label>(TextLabel(layout::kMainLabel2, text::kSetupDiskMode, tunesafe::kClWhite));

  Panel2 = &Add<w::Panel>(w::PanelArgs{layout::kMainPanel2, tunesafe::kClWhite, false});
  w::FadeButtonArgs link =
      w::LinkStyle(w::FontStyle{w::kFaceMsPGothic, -11, false, true, tunesafe::kDarkText});
  link.bounds = layout::kMainButton13;
  link.caption = text::kITunesCaption;
  link.hint = text::kITunesHint;
  link.on_click = [this] { Button13Click(); };
  Button13 = &Panel2->Add<w::FadeButton>(link);
}

// The status panel: drive, file count, scope choice and the refresh button.
void TMainForm1::CreateStatusPanel() {
  Panel1 = &Add<w::Panel>(w::PanelArgs{layout::kMainPanel1, tunesafe::kPaleCream, true});
  w::Panel& panel = *Panel1;
  L0_01 = &panel.Add<w::ShadowLabel>(FieldCaption(layout::kMainL0_01, text::kDriveCaption));
  L0_02 = &panel.Add<w::ShadowLabel>(FieldCaption(layout::kMainL0_02, text::kCountCaption));
  ShadowLabel1 =
      &panel.Add<w::ShadowLabel>(FieldCaption(layout::kMainShadowLabel1, text::kScopeCaption));
  Button12 = &panel.Add<w::FadeButton>(
      PanelButton(layout::kMainButton12, text::kRefreshCaption,
                  w::FontStyle{w::kFaceMsPGothic, -11, false, false, tunesafe::kClWhite}, 1, true,
                  text::kRefreshHint, [this] { Button12Click(); }));
  // The scope choices first: they are the panel's only tab stops, in this order.
  const auto on_choice = [this] { RadioButton1Click(); };
  RadioButton1 = &panel.Add<w::RadioButton>(
      ScopeChoice(layout::kMainRadioButton1, text::kScopeBoth, true, on_choice));
  RadioButton2 = &panel.Add<w::RadioButton>(
      ScopeChoice(layout::kMainRadioButton2, text::kScopeMusic, false, on_choice));
  RadioButton3 = &panel.Add<w::RadioButton>(
      ScopeChoice(layout::kMainRadioButton3, text::kScopeMovies, false, on_choice));
  C0_01 = &panel.Add<w::Edit>(ReadOnlyField(layout::kMainC0_01));
  C0_02 = &panel.Add<w::Edit>(ReadOnlyField(layout::kMainC0_02));
  // Keyboard: Tab reaches the panel's controls, and the arrow keys move within the three
  // choices, which form one group that the edits close.
  AddStyle(panel.Handle(), GWL_EXSTYLE, WS_EX_CONTROLPARENT);
  AddStyle(RadioButton1->Handle(), GWL_STYLE, WS_GROUP);
  AddStyle(C0_01->Handle(), GWL_STYLE, WS_GROUP);
}

// The start panel: the start button, disabled with a dark red caption until a scan finds the
// device, and the warning.
void TMainForm1::CreateStartPanel() {
  Panel3 = &Add<w::Panel>(w::PanelArgs{layout::kMainPanel3, tunesafe::kPaleCream, true});
  Button10 = &Panel3->Add<w::FadeButton>(
      PanelButton(layout::kMainButton10, text::kStartCaption,
                  w::FontStyle{w::kFaceMsPGothic, -12, true, false, tunesafe::kClMaroon}, 2, false,
                  text::kStartHint, [this] { Button10Click(); }));
  Label3 = &Panel3->Add<w::Label>(
      TextLabel(layout::kMainLabel3, text::kWarning, tunesafe::kPaleCream, /*word_wrap=*/true));
}

LRESULT TMainForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wparam);
      return DefaultProc(message, wparam, lparam);
    case WM_SIZE:
      if (wparam == SIZE_RESTORED) OnRestored();
      return DefaultProc(message, wparam, lparam);
    case WM_CLOSE:
      WMClose();
      return 0;
    case WM_NEXTDLGCTL:
      // The keyboard navigation of the message loop asks for the next control: the window is
      // no dialog, so it answers that itself.
      WMNextDlgCtl(wparam, lparam);
      return 0;
    case WM_DROPFILES:
      WMDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    default:
      return Form::HandleMessage(message, wparam, lparam);
  }
}

LRESULT TMainForm1::WMNCHitTest(POINT) { return HTCAPTION; }

void TMainForm1::WMDropFiles(HDROP drop) { DragFinish(drop); }

void TMainForm1::WMNextDlgCtl(WPARAM wparam, LPARAM lparam) {
  HWND next = lparam ? reinterpret_cast<HWND>(wparam)
                     : GetNextDlgTabItem(Handle(), GetFocus(), wparam != 0);
  if (next) SetFocus(next);
}

void TMainForm1::WMClose() {
  FormClose();
  if (backup_going_) {
    // The run goes on to its end and its messages are answered; then the program ends.
    end_after_backup_ = true;
    return;
  }
  // The main window's close ends the program; the windows go when the loop has ended.
  PostQuitMessage(0);
}

void TMainForm1::OnActivate(WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE || IsIconic(Handle())) return;
  FormActivate();
}

void TMainForm1::OnRestored() {
  if (Tag() == 0 && GetActiveWindow() == Handle()) FormActivate();
}

void TMainForm1::FormActivate() {
  // The scans below show and close the progress window, which activates this window again;
  // the flag keeps that from starting the first activation a second time.
  if (Tag() != 0 || in_first_activation_) return;
  FlagGuard busy(in_first_activation_);
  Settings().ReadSettings();
  settings_read_ = true;
  ports_.table.PrepareTable();
  SetTag(1);
  RepaintNow();
  Button12Click();
  tunesafe::Trace("first activation done");
}

void TMainForm1::FormClose() {
  tunesafe::Trace("close");
  // Closed before the first activation (started minimised, closed from the taskbar): the
  // settings were never read, so the window holds defaults that must not replace them.
  if (!settings_read_) return;
  try {
    Settings().WriteSettings();
  } catch (const std::exception& error) {
    // The settings could not be written: say so, and close all the same, so the user is
    // never kept in a program that cannot be closed.
    tunesafe::Application::ShowException(error.what());
  }
}

void TMainForm1::Button10Click() {
  if (!ProgressForm1) throw tunesafe::Error("no progress window");
  tunesafe::Trace("backup");
  {
    FlagGuard going(backup_going_);
    RunGoingGuard run_going(*ProgressForm1);
    tunesafe::BackupRunner(ports_.table, *ProgressForm1, *this, ports_.drives, ports_.launcher,
                           ports_.alerts, &ports_.export_report)
        .RunBackup();
  }
  // However the run ended (after "×" the progress window waited for the file in hand), the
  // progress window goes and this one is back.
  ProgressForm1->Close();
  if (!Visible()) SetVisible(true);
  tunesafe::Trace("backup ended");
  // A close during the run, or a quit taken while the run waited, ends the program now that
  // the run's message boxes have been answered.
  const std::optional<int> kept_quit = ports_.launcher.TakeKeptQuit();
  if (end_after_backup_) {
    PostQuitMessage(0);
  } else if (kept_quit) {
    PostQuitMessage(*kept_quit);
  }
}

std::string InfoPageAddress(const std::string& host, const std::string& program_path,
                            const tunesafe::CodePage& code_page) {
  // The name goes into a URL query: encoded, so a name with blanks, "&", "#" or Japanese
  // characters arrives as it is.
  return "http://" + host + kInfoPath +
         tunesafe::PercentEncode(tunesafe::BaseName(program_path, code_page));
}

void TMainForm1::Button4Click() {
  ShellOpen(InfoPageAddress(kInfoHost, ports_.program_path, ports_.code_page));
}

void TMainForm1::Button3Click() { ShellOpen(ports_.program_dir + kUserGuide); }

void TMainForm1::Button2Click() { tunesafe::Application::Minimize(); }

void TMainForm1::Button1Click() { SendMessageA(Handle(), WM_CLOSE, 0, 0); }

void TMainForm1::Button12Click() {
  if (!ProgressForm1) throw tunesafe::Error("no progress window");
  tunesafe::Trace(std::string("scan radios=") + (RadioButton1->Checked() ? "1" : "0") +
                  (RadioButton2->Checked() ? "1" : "0") + (RadioButton3->Checked() ? "1" : "0"));
  tunesafe::DeviceLocator locator(ports_.drives, *this, ports_.alerts);
  tunesafe::MediaScanner(locator, ports_.table, ports_.lister, *ProgressForm1, *this, ports_.alerts,
                         ports_.code_page)
      .ScanMedia();
  tunesafe::Trace("scan ended");
}

void TMainForm1::Button13Click() { ShellOpen(kITunesProgram); }

void TMainForm1::RadioButton1Click() { Button12Click(); }

void TMainForm1::ShellOpen(const std::string& file) {
  // What the shell does with the request is the business of the program it picks.
  ShellExecuteA(Handle(), "OPEN", file.c_str(), "", "", SW_SHOW);
}

tunesafe::SettingsFile TMainForm1::Settings() {
  return tunesafe::SettingsFile(ports_.profile_store, *this, ports_.settings_path,
                                tunesafe::FirstArgument(GetCommandLineA()));
}

const std::string& TMainForm1::ProgramDir() const { return ports_.program_dir; }
tunesafe::MediaTable& TMainForm1::StringGrid1() { return ports_.table; }

std::string TMainForm1::DriveText() const { return C0_01->Text(); }
void TMainForm1::SetDriveText(const std::string& text) { C0_01->SetText(text); }
std::string TMainForm1::ScanRoot() const { return C0_01->Hint(); }
void TMainForm1::SetScanRoot(const std::string& root) { C0_01->SetHint(root); }
void TMainForm1::SetCountText(const std::string& text) { C0_02->SetText(text); }

void TMainForm1::SetStartButton(tunesafe::Colour caption_colour, bool enabled) {
  Button10->SetEnabled(enabled);
  Button10->SetCaptionColour(caption_colour);
}

w::RadioButton& TMainForm1::Radio(tunesafe::Scope scope) const {
  switch (scope) {
    case tunesafe::Scope::kMusicOnly:
      return *RadioButton2;
    case tunesafe::Scope::kMoviesOnly:
      return *RadioButton3;
    case tunesafe::Scope::kMusicAndMovies:
    default:
      return *RadioButton1;
  }
}

bool TMainForm1::ScopeChecked(tunesafe::Scope scope) const { return Radio(scope).Checked(); }

void TMainForm1::SetScopeChecked(tunesafe::Scope scope, bool checked) {
  Radio(scope).SetChecked(checked);
}

bool TMainForm1::IsReachable(int left, int top) const {
  // Any overlap with a monitor counts: the user can then grab the window and pull it back.
  // A place so far right or down that its far edge passes the int range is on no monitor.
  if (left > INT_MAX - kWidth || top > INT_MAX - kHeight) return false;
  const RECT place{left, top, left + kWidth, top + kHeight};
  return MonitorFromRect(&place, MONITOR_DEFAULTTONULL) != nullptr;
}

void TMainForm1::SetVisible(bool visible) {
  // The button passes from one window to the other with no moment without one.
  if (visible) {
    Show();
    taskbar_->Hide();
  } else {
    taskbar_->Show();
    Hide();
  }
}

POINT TMainForm1::RestoredPlace() const {
  const RECT rect = ScreenRect();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!IsIconic(Handle()) || !GetWindowPlacement(Handle(), &placement)) {
    return POINT{rect.left, rect.top};
  }
  // The restored place is in workspace coordinates: from the corner of its monitor's work
  // area, which the taskbar may push away from the screen's corner.
  POINT place{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY),
                      &monitor)) {
    place.x += monitor.rcWork.left - monitor.rcMonitor.left;
    place.y += monitor.rcWork.top - monitor.rcMonitor.top;
  }
  return place;
}

void TMainForm1::RepaintNow() {
  if (!Handle()) return;  // a null window would redraw the whole desktop
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
