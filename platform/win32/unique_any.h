// The one owner of everything the program opens and must close again: kernel handles, GDI
// objects and device contexts, windows, COM pointers, BSTRs, VARIANTs, the COM apartment.
// `UniqueAny<Storage>` holds a storage value that says what is held and how it is closed (the
// storages are in handle.h, gdi_owners.h and com_owners.h); the owner closes it exactly once.
//
// Every owner holding something open is counted in one live count, so a test can show that
// every handle it caused to be opened was closed again.
#pragma once

#include <type_traits>
#include <utility>

namespace tunesafe {

// The number of owners holding something open now; 0 when counting is not compiled in.
int LiveHandleCount();
// Whether this build counts (tests check this before trusting LiveHandleCount).
bool HandleCountingEnabled();

namespace handle_internal {
void NoteOpened();
void NoteClosed();
}  // namespace handle_internal

// What a storage provides:
//   a default value that holds nothing, and constructors that adopt or open something;
//   plain members, so that the owner can hand them over by copying and then emptying the source;
//   bool IsOpen() const;  void Close();  Get() const: what the owner's Get() gives;
//   Slot(): the out-parameter slot that Put() hands out, where the resource fits one.
template <typename Storage>
class UniqueAny {
  template <typename... Parts>
  static constexpr bool kIsOwnerItself = sizeof...(Parts) == 1 &&
                                         (std::is_same_v<std::decay_t<Parts>, UniqueAny> && ...);

 public:
  UniqueAny() = default;
  // The storage made of `parts`: a value a call has given, or the call itself, as the storage
  // says (a PaintDc begins painting, a Font takes the font CreateFont made).
  template <typename... Parts,
            typename = std::enable_if_t<sizeof...(Parts) != 0 && !kIsOwnerItself<Parts...>>>
  explicit UniqueAny(Parts&&... parts) : storage_(std::forward<Parts>(parts)...) {
    Settle();
  }
  ~UniqueAny() { Reset(); }

  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;
  // A move hands the resource over: it stays open and stays counted once.
  UniqueAny(UniqueAny&& other) noexcept { TakeFrom(other); }
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }

  decltype(auto) Get() const {
    Settle();
    return storage_.Get();
  }
  bool IsValid() const {
    Settle();
    return storage_.IsOpen();
  }
  explicit operator bool() const { return IsValid(); }

  // Closes what is held, if anything; with `parts`, then holds what they make.
  template <typename... Parts>
  void Reset(Parts&&... parts) {
    Settle();
    if (storage_.IsOpen()) storage_.Close();
    if (counted_) handle_internal::NoteClosed();
    counted_ = false;
    storage_ = Storage(std::forward<Parts>(parts)...);
    Settle();
  }

  // Gives the resource up without closing it; the caller now owns it.
  auto Release() {
    Settle();
    auto value = storage_.Get();
    if (counted_) handle_internal::NoteClosed();
    counted_ = false;
    storage_ = Storage();
    return value;
  }

  // For out-parameters: closes what is held and hands out the empty slot. What the callee puts
  // there is counted from the owner's next use.
  auto Put() {
    Reset();
    return storage_.Slot();
  }

 private:
  // Counts what a constructor or a filled slot opened, once.
  void Settle() const {
    if (!counted_ && storage_.IsOpen()) {
      counted_ = true;
      handle_internal::NoteOpened();
    }
  }
  void TakeFrom(UniqueAny& other) {
    other.Settle();
    storage_ = std::exchange(other.storage_, Storage());
    counted_ = std::exchange(other.counted_, false);
  }

  Storage storage_{};
  mutable bool counted_ = false;
};

// The storage of a resource that is one value (a handle, a pointer), with traits that say which
// value is none and which call closes it: Type, Invalid(), IsValid(value), Close(value).
template <typename Traits>
struct ValueStorage {
  using Type = typename Traits::Type;

  ValueStorage() = default;
  explicit ValueStorage(Type adopted) : value(adopted) {}

  bool IsOpen() const { return Traits::IsValid(value); }
  void Close() { Traits::Close(value); }
  Type Get() const { return value; }
  Type* Slot() { return &value; }

  Type value = Traits::Invalid();
};

}  // namespace tunesafe
