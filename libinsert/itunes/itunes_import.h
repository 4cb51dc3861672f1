// Adding one media file from the iPod to the iTunes library through iTunes' automation
// interface, with what the iPod's database knows about it: never twice, its play history and
// the tags the file lacks restored.
#pragma once

#include <chrono>
#include <string>

namespace libinsert {

// How long an add may take before the tool gives up on it: a floor for iTunes' own work (a
// busy library, artwork, analysis) plus time per megabyte for copying the file off the iPod.
// USB 2.0 copies at 20 to 30 MB/s; the rate allows a far slower 4 MB/s, so a 2 GB movie gets
// 3 + 8.5 minutes. The stand-in iTunes in the tests copies a few hundred MB/s.
constexpr std::chrono::milliseconds kAddTimeFloor = std::chrono::minutes(3);
constexpr std::chrono::milliseconds kAddTimePerMegabyte{250};

struct ImportTimings {
  // How long iTunes may take to start and answer the first call.
  std::chrono::milliseconds connect_limit = std::chrono::seconds(60);
  // How often the running add is asked whether it has finished.
  std::chrono::milliseconds poll_interval = std::chrono::milliseconds(50);
  std::chrono::milliseconds add_floor = kAddTimeFloor;
  std::chrono::milliseconds add_per_megabyte = kAddTimePerMegabyte;
  // How long after an add the history is tried against a track iTunes keeps locked: iTunes
  // locks a new track for about half a second, longer for big files; what is still locked then
  // is left pending for a later call.
  std::chrono::milliseconds lock_wait = std::chrono::seconds(15);
  // Time for the calls around the add (looking the file up, recording it) within the limit of
  // the whole call: an iTunes that hangs mid-call is given up after the add's limit, the lock
  // wait and this.
  std::chrono::milliseconds call_slack = std::chrono::minutes(2);
};

// The limit for adding a file of `size` bytes.
std::chrono::milliseconds AddTimeLimit(unsigned long long size, const ImportTimings& timings);

// Adds the file named by `path` (ANSI code page; an 8.3 alias is taken by its long name) and
// returns once iTunes has finished adding it, or once it is found already in the library, its
// history restored or left pending. The result is a tunesafe::ToolExit.
int ImportFile(const std::string& path, const ImportTimings& timings = {});

}  // namespace libinsert
