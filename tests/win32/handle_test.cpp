// The one owner template: each handle is closed exactly once, and the live count follows them.
#include "platform/win32/handle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "platform/win32/com_owners.h"

namespace tunesafe {
namespace {

// An unnamed, manual-reset, unsignalled event: a cheap real kernel handle.
HANDLE NewEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

// GetHandleInformation fails on a closed handle, which shows whether the owner closed it without
// using the handle in any other way.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

// Counts are taken relative to the count at SetUp, so handles held elsewhere in the process do not
// disturb the checks.
class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HandleCountingEnabled());
    base_ = LiveHandleCount();
  }
  int Live() const { return LiveHandleCount() - base_; }
  int base_ = 0;
};

TEST_F(HandleTest, ClosesItsHandleWhenItGoes) {
  HANDLE raw = nullptr;
  {
    const UniqueHandle owner(NewEvent());
    raw = owner.Get();
    ASSERT_TRUE(IsOpen(raw));
    EXPECT_EQ(Live(), 1);
  }
  EXPECT_FALSE(IsOpen(raw));
  EXPECT_EQ(Live(), 0);
}

// Both nullptr and INVALID_HANDLE_VALUE leave either owner empty and uncounted. A failed
// FindFirstFileA returns INVALID_HANDLE_VALUE, so it is left empty and uncounted as well.
TEST_F(HandleTest, NoneValuesAreNotCountedNorClosed) {
  for (HANDLE none : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
    const UniqueHandle owner(none);
    const UniqueFindHandle find(none);
    EXPECT_FALSE(owner);
    EXPECT_FALSE(find);
    EXPECT_EQ(Live(), 0);
  }
  WIN32_FIND_DATAA data;
  const UniqueFindHandle failed(FindFirstFileA("R:\\no such folder\\*.*", &data));
  EXPECT_FALSE(failed);
  EXPECT_EQ(Live(), 0);
}

// A move leaves the source empty and the count unchanged. Move-assignment closes the target's own
// event first, so one handle stays live, and Reset closes the last one.
TEST_F(HandleTest, MovingHandsTheHandleOverAndAssigningClosesTheOldOne) {
  UniqueHandle first(NewEvent());
  const HANDLE first_raw = first.Get();
  UniqueHandle second(std::move(first));
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(second.Get(), first_raw);
  EXPECT_EQ(Live(), 1);

  UniqueHandle third(NewEvent());
  const HANDLE third_raw = third.Get();
  third = std::move(second);
  EXPECT_FALSE(IsOpen(third_raw));
  EXPECT_EQ(third.Get(), first_raw);
  EXPECT_EQ(Live(), 1);

  third.Reset();
  EXPECT_FALSE(IsOpen(first_raw));
  EXPECT_EQ(Live(), 0);
}

// Release drops the handle from the count while it stays open; the caller then owns it and must
// close it.
TEST_F(HandleTest, ReleaseGivesTheHandleUpOpen) {
  UniqueHandle owner(NewEvent());
  const HANDLE raw = owner.Release();
  EXPECT_FALSE(owner);
  EXPECT_EQ(Live(), 0);
  EXPECT_TRUE(IsOpen(raw));
  CloseHandle(raw);
}

// Reset with a second enumeration closes the first, so the count stays at 1.
TEST_F(HandleTest, FindHandlesAreCountedUntilClosed) {
  WIN32_FIND_DATAA data;
  {
    UniqueFindHandle find(FindFirstFileA("C:\\*.*", &data));
    ASSERT_TRUE(find);
    EXPECT_EQ(Live(), 1);
    find.Reset(FindFirstFileA("C:\\*.*", &data));  // the first enumeration is closed
    EXPECT_EQ(Live(), 1);
  }
  EXPECT_EQ(Live(), 0);
}

// A storage of two values, as a window's DC holds the window and the DC; its closes are
// recorded with both.
std::vector<std::pair<int, int>> closed_pairs;
// A value of first == 0 means empty. Close records both values in closed_pairs instead of freeing
// anything, and Slot exposes only `first`.
struct PairStorage {
  PairStorage() = default;
  PairStorage(int id, int with) : first(id), second(with) {}
  bool IsOpen() const { return first != 0; }
  void Close() { closed_pairs.emplace_back(first, second); }
  int Get() const { return first; }
  int* Slot() { return &first; }

  int first = 0;
  int second = 0;
};
using PairOwner = UniqueAny<PairStorage>;
using Pairs = std::vector<std::pair<int, int>>;

// The move carries both values, so Reset(2, 20) closes {1,10} together with its second value, and
// the end of the scope closes {2,20}.
TEST_F(HandleTest, AStorageOfSeveralValuesIsHandedOverAndClosedOnceWithAllOfThem) {
  closed_pairs.clear();
  {
    PairOwner first(1, 10);
    PairOwner second(std::move(first));
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(second.Get(), 1);
    EXPECT_EQ(Live(), 1);
    second.Reset(2, 20);
    EXPECT_EQ(closed_pairs, (Pairs{{1, 10}}));
    EXPECT_EQ(Live(), 1);
  }
  EXPECT_EQ(closed_pairs, (Pairs{{1, 10}, {2, 20}}));
  EXPECT_EQ(Live(), 0);
}

// Put closes (3,30) and hands out the slot, and the count is 0 until a value is written there.
// Only `first` is written, so `second` stays 0 and the last close records {4,0}.
TEST_F(HandleTest, WhatACalleePutsIntoTheSlotIsCountedAndClosed) {
  closed_pairs.clear();
  {
    PairOwner owner(3, 30);
    int* const slot = owner.Put();  // the old value is closed first
    EXPECT_EQ(closed_pairs, (Pairs{{3, 30}}));
    EXPECT_EQ(Live(), 0);
    *slot = 4;
    EXPECT_TRUE(owner);
    EXPECT_EQ(Live(), 1);
  }
  EXPECT_EQ(closed_pairs, (Pairs{{3, 30}, {4, 0}}));
  EXPECT_EQ(Live(), 0);
}

// The apartment, the Bstr and the filled Variant are counted together: 3 live, then 2 after the
// Variant's Reset, then 0 when the scope ends.
TEST_F(HandleTest, ComOwnersAreCountedInTheSameCount) {
  {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(apartment);
    const Bstr text(SysAllocString(L"text"));
    Variant value;
    VARIANT* const slot = value.Put();
    slot->vt = VT_BSTR;
    slot->bstrVal = SysAllocString(L"value");
    EXPECT_TRUE(value);
    EXPECT_EQ(Live(), 3);
    value.Reset();
    EXPECT_FALSE(value);
    EXPECT_EQ(Live(), 2);
  }
  EXPECT_EQ(Live(), 0);
}

}  // namespace
}  // namespace tunesafe
