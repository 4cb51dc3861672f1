// The tool imports only into an iTunes that gives persistent ids: 7.7 and later.
#include "libinsert/itunes/itunes_version.h"

#include <gtest/gtest.h>

namespace itunes_test {
namespace {

TEST(ITunesVersionTest, PersistentIdsFromSevenPointSevenOn) {
  struct Case {
    const wchar_t* version;
    bool gives;
  };
  const Case cases[] = {
      {L"12.9.5.5", true},  {L"7.7", true},    {L"7.7.1.2", true},  {L"7.10.0.1", true},
      {L"10", true},        {L"8.0", true},    {L"7.6.2.9", false}, {L"7", false},
      {L"6.0.5.20", false}, {L"4.9", false},   {L"", false},        {L"iTunes", false},
      {L"7.x", false},      {L"v12.1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(libinsert::GivesPersistentIds(c.version), c.gives) << c.version;
  }
}

}  // namespace
}  // namespace itunes_test
