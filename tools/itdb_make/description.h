// The JSON description itdb_make lays a database out from (see itdb_make.cpp for its form).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/itdb_make/artwork_writer.h"
#include "tools/itdb_make/itdb_writer.h"

namespace itdb {

struct Description {
  Database database;
  WriterOptions options;
  bool has_play_counts = false;
  std::vector<PlayCount> play_counts;
  std::uint32_t play_count_entry_length = 0x1C;
  bool has_itunes_stats = false;
  std::vector<ShuffleStat> itunes_stats;
  StatsLayout itunes_stats_layout = StatsLayout::kLater;
  std::uint32_t itunes_stats_entry_length = 0;        // 0: the layout's own
  std::vector<std::vector<std::uint32_t>> on_the_go;  // each the tracks' positions, from 0
  std::vector<ArtworkEntry> artwork;                  // the covers, in ArtworkDB's order
};

// Thrown with a message that names the field at fault.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Description ParseDescription(const std::string& json_text);

// "YYYY-MM-DDTHH:MM:SS" (local wall-clock) as seconds since 1904-01-01; "" is 0.
MacTime MacTimeFromText(const std::string& text);

}  // namespace itdb
