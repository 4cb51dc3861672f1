// Which target the tool serves: the iTunes library, or a folder of named copies with a library
// file every player reads. The user's choice is libinsert.ini beside libinsert.exe:
//
//   [Export]
//   Target=auto        ; auto (the default): iTunes when it is installed, else the folder
//                      ; itunes: always iTunes; folder: always the folder
//   Folder=D:\Music    ; the export root; default: the Music folder + \音★箱
//
// The file may be UTF-8 (with or without a byte order mark), UTF-16 with its mark, or the ANSI
// code page. A missing or unreadable file, an unknown value or a line that is not "key=value"
// count as not given: the tool never fails on its setting.
#pragma once

#include <string>

namespace libinsert {

enum class ExportTarget { kAuto, kITunes, kFolder };

struct ExportSetting {
  ExportTarget target = ExportTarget::kAuto;
  std::wstring folder;  // as written (environment variables expanded); empty: the default
};

// The setting in the text of a settings file (decoded already). Keys, the section's name and
// the values auto/itunes/folder are taken in any case; blanks around names and values go, and
// so do double quotes around the folder.
ExportSetting ParseExportSetting(const std::wstring& text);

// The settings file's bytes as text: UTF-16 with a byte order mark, else UTF-8 when the bytes
// are valid UTF-8, else the ANSI code page.
std::wstring DecodeSettingText(const std::string& bytes);

// libinsert.ini beside the running libinsert.exe, read; the default when there is none.
ExportSetting ReadExportSetting();

// True when an iTunes automation server ("iTunes.Application") is registered on this machine:
// the ProgID's CLSID is in the registry.
bool ITunesRegistered();

// True when this run exports to the folder: chosen so, or auto with no iTunes registered.
bool ExportsToFolder(const ExportSetting& setting);

// The export root of `setting` as a full path: its folder (a relative one taken from the
// tool's folder), else the user's Music folder + "\音★箱". Empty when no Music folder is known.
std::wstring ExportRootOf(const ExportSetting& setting);

}  // namespace libinsert
