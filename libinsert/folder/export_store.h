// Where the folder target keeps its record (folder/export_record.h) in the tool's store, never
// in the export folder:
//
//   export\<root>\<iPod>\tracks\<xx>\<key hash>.json   one exported track (a record of one)
//   export\<root>\<iPod>\playlists.json                the iPod's name and playlists
//   export\<root>\<iPod>\snapshot.json                 what the track files held when the last
//                                                      playlists step read them
//   export\<root>\paths\<xx>\<path hash>               which track holds a name below the root
//
// <root> is a hash of the export root's path (letters folded), <iPod> one of the iPod's key.
// A track's own file makes handing one file over cost the same whatever the library's size;
// the playlists step reads them all back into one record per iPod. Every file is written
// atomically. A file that cannot be read back is kept aside as "<name>.damaged" and logged,
// and counts as absent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "libinsert/folder/export_record.h"
#include "libinsert/local_store.h"

namespace libinsert {

class ExportStore {
 public:
  ExportStore(const LocalStore& store, const std::wstring& export_root);

  // The track of `key` that the iPod `ipod_key` exported into this root.
  std::optional<ExportedTrack> FindTrack(const std::string& ipod_key, const std::string& key) const;
  bool StoreTrack(const std::string& ipod_key, const ExportedTrack& track) const;

  // Which track key holds the name `relative_path` below the root ("" when none). Names are
  // compared as Windows compares them: letters of any case alike.
  std::string PathHolder(const std::u16string& relative_path) const;
  // Takes the name for `key`; false when another key holds it or it cannot be recorded.
  bool ClaimPath(const std::u16string& relative_path, const std::string& key) const;
  // Takes a name PathHolder just found free; false when it cannot be recorded.
  bool TakeFreePath(const std::u16string& relative_path, const std::string& key) const;
  void ReleasePath(const std::u16string& relative_path, const std::string& key) const;

  // Every iPod exported into this root, each as one record: its tracks and its playlists.
  std::vector<ExportRecord> AllRecords() const;
  // The iPod's name and playlists (`record`'s tracks are not written here).
  bool StorePlaylists(const ExportRecord& record) const;

  const LocalStore& Store() const { return store_; }

 private:
  std::wstring IpodFolder(const std::string& ipod_key) const;
  std::wstring TrackName(const std::string& ipod_key, const std::string& key) const;
  std::wstring PathName(const std::u16string& relative_path) const;
  // Every track file of the iPod whose folder is `ipod_folder` into `merged`, through the
  // snapshot of them (see export_store.cpp).
  void ReadTracks(const std::wstring& ipod_folder, ExportRecord* merged) const;
  // The record in the store file `name`; a damaged one is kept aside and logged.
  std::optional<ExportRecord> ReadRecord(const std::wstring& name) const;

  LocalStore store_;
  std::wstring folder_;  // "export\<root hash>", relative to the store
};

}  // namespace libinsert
