#include "libinsert/described_file.h"

#include <utility>

#include "libinsert/device_database.h"
#include "libinsert/record_key.h"

namespace libinsert {

DescribedFile Describe(FileInHand file, const LocalStore& store) {
  std::optional<itdb::Track> ipod;
  itdb::Track track;
  if (FindDeviceTrack(file, store, &track) == Lookup::kFound) ipod = track;
  std::string key = ipod ? KeyOfIpodTrack(*ipod) : file.location_key;
  return DescribedFile{std::move(file), std::move(ipod), std::move(key)};
}

}  // namespace libinsert
