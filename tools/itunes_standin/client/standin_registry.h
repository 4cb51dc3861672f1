// Registers the stand-in iTunes in the registry of the running (Wine) system, as register.sh
// does from outside, for the life of the object; and ends its server, which otherwise keeps
// running after its clients let go, as iTunes.exe does.
#pragma once

#include <string>

namespace itunes_test {

class StandInRegistration {
 public:
  // `server_path`: the Windows path written as the local server; it need not exist. Any server
  // still running is ended first and again at the end, so that each registration starts a
  // server of its own with the environment of the client that first asks for it.
  explicit StandInRegistration(const std::wstring& server_path);
  ~StandInRegistration();
  StandInRegistration(const StandInRegistration&) = delete;
  StandInRegistration& operator=(const StandInRegistration&) = delete;
};

// Removes any registration of "iTunes.Application" left behind, and ends its servers.
void RemoveStandInRegistration();

// Ends every running stand-in server (itunes_standin.exe) and waits until each has gone; the
// next client starts a new one. Its library was saved with each change.
void EndStandInServers();

}  // namespace itunes_test
