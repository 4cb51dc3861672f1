/*
 * Describes a file by looking it up once in its device's database: a found track gives the keys
 * and history, otherwise the file's location key alone is used.
 */
#include "libinsert/described_file.h"

#include <utility>

#include "libinsert/device_database.h"

namespace libinsert {

DescribedFile Describe(FileInHand file, const LocalStore& store) {
  std::optional<itdb::Track> ipod;
  itdb::Track track;
  std::uint64_t database_id = 0;
  // Only kFound keeps the track; database_id is still whatever FindDeviceTrack set, so it may be
  // nonzero for an unlisted file.
  if (FindDeviceTrack(file, store, &track, &database_id) == Lookup::kFound) ipod = track;
  RecordKeys keys =
      ipod ? KeysOfIpodTrack(*ipod, file.location_key) : RecordKeys{file.location_key};
  DescribedFile described{std::move(file), std::move(ipod), database_id, std::move(keys)};
  return described;
}

}  // namespace libinsert
