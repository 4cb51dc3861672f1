// What the tool keeps in the user's local application data, %LOCALAPPDATA%\Tunesafe: the
// record of imported tracks and their claims (imported\, claimed\), the database index cache
// (index-*.bin), the record of the playlists it made (playlists.json) and its log
// (libinsert.log). The folder is found once; every file is named relative to it.
#pragma once

#include <optional>
#include <string>

namespace libinsert {

class LocalStore {
 public:
  // %LOCALAPPDATA%\Tunesafe, created when missing. LOCALAPPDATA is read from the environment
  // first (tests give each scenario its own), then from the known folder. Not Usable when
  // neither gives a folder that can be made.
  static LocalStore OfUser();

  // The store in `folder`; an empty folder keeps nothing: reads find nothing, writes fail.
  explicit LocalStore(std::wstring folder = {});

  bool Usable() const { return !folder_.empty(); }

  // Where `name` ("playlists.json", "imported\ab\ab01...") lives.
  std::wstring PathOf(const std::wstring& name) const;

  // The whole file, or nothing when it cannot be read.
  std::optional<std::string> Read(const std::wstring& name) const;
  // Replaces the file whole and atomically (see WriteFileAtomically), making the folders it
  // sits in first; false when it could not be written.
  bool Write(const std::wstring& name, const std::string& bytes) const;
  // True when the file is gone afterwards, also when it never was.
  bool Remove(const std::wstring& name) const;

  // Moves a damaged file of the store aside, to "<name>.damaged-<n>" beside it, so that it is
  // never overwritten unseen, and logs where it went and why (`what`). True when it was moved.
  bool KeepAside(const std::wstring& name, const std::wstring& what) const;

  // Adds a line to the log: what the tool could not use of the iPod's files, for whoever looks
  // into a restore. A log that cannot be written is left.
  void Log(const std::wstring& line) const;

 private:
  std::wstring folder_;
};

}  // namespace libinsert
