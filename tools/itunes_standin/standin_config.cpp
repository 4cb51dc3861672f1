#include "tools/itunes_standin/standin_config.h"

#include <cwchar>

#include "tools/itunes_standin/text.h"

namespace itunes_standin {
namespace {

// An unset variable makes GetEnvironmentVariableW return 0, and a value of 1024 characters or more
// makes it return the size it needs (at least 1024) without filling the buffer; both cases give an
// empty string, so such a value counts as unset.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// A number of the environment; `fallback` when the variable is unset or not a number >= 0.
long NumberFromEnvironment(const wchar_t* name, long fallback) {
  const std::wstring text = Environment(name);
  if (text.empty()) return fallback;
  wchar_t* end = nullptr;
  const long number = std::wcstol(text.c_str(), &end, 10);
  // wcstol stops at the first character that is not a digit, so trailing text such as "10ms"
  // leaves `end` short of the terminator and gives the fallback; a negative value such as "-5"
  // gives the fallback too.
  return *end == L'\0' && number >= 0 ? number : fallback;
}

// The folder of this program, with a trailing backslash.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // The substring keeps the last backslash, e.g. "C:\tools\standin.exe" gives "C:\tools\"; with no
  // backslash, npos + 1 wraps to 0 and the folder is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Matched exactly and with regard to case; any other value, unset included, means no failure.
Failure FailureFromEnvironment() {
  const std::wstring name = Environment(L"ITUNES_STANDIN_FAIL");
  if (name == L"create") return Failure::kCreate;
  if (name == L"stopping") return Failure::kStopping;
  if (name == L"hang") return Failure::kHang;
  if (name == L"addfile") return Failure::kAddFile;
  if (name == L"nostatus") return Failure::kNoStatus;
  if (name == L"notracks") return Failure::kNoTracks;
  if (name == L"quit") return Failure::kQuit;
  if (name == L"hangcall") return Failure::kHangCall;
  if (name == L"hangartwork") return Failure::kHangArtwork;
  return Failure::kNone;
}

StandInConfig ReadConfig() {
  StandInConfig config;
  config.library_dir = Environment(L"ITUNES_STANDIN_LIBRARY");
  if (config.library_dir.empty()) config.library_dir = ProgramFolder() + L"library";
  config.log_path = Environment(L"ITUNES_STANDIN_LOG");
  if (config.log_path.empty()) config.log_path = ProgramFolder() + L"itunes_standin.log";
  config.state_path = Environment(L"ITUNES_STANDIN_STATE");
  if (config.state_path.empty()) config.state_path = ProgramFolder() + L"itunes_standin.json";
  // Any value other than exactly "0", unset included, keeps copying on; the same holds for the two
  // flags below.
  config.copy_files = Environment(L"ITUNES_STANDIN_COPY") != L"0";
  // The old name only supplies the fallback for the new one, so ITUNES_STANDIN_ADD_MS wins when
  // both are set, and 100 applies when neither is.
  const long old_delay = NumberFromEnvironment(L"ITUNES_STANDIN_DELAY_MS", 100);
  config.add_ms = static_cast<DWORD>(NumberFromEnvironment(L"ITUNES_STANDIN_ADD_MS", old_delay));
  config.locked_ms = static_cast<DWORD>(NumberFromEnvironment(L"ITUNES_STANDIN_LOCKED_MS", 300));
  config.relock_ms = static_cast<DWORD>(NumberFromEnvironment(L"ITUNES_STANDIN_RELOCK_MS", 100));
  const std::wstring readonly = Environment(L"ITUNES_STANDIN_READONLY");
  // Framing the lowered list with commas lets RefusedForGood look for a whole member as ",name,":
  // ",composer," is not found inside ",sortcomposer,".
  if (!readonly.empty()) config.readonly_fields = L"," + Lowered(readonly) + L",";
  const std::wstring names = Environment(L"ITUNES_STANDIN_READONLY_NAMES");
  if (!names.empty()) config.readonly_names = names;
  config.exceptions = Environment(L"ITUNES_STANDIN_EXCEPTIONS") != L"0";
  config.false_delete = Environment(L"ITUNES_STANDIN_FALSE_DELETE") != L"0";
  const std::wstring version = Environment(L"ITUNES_STANDIN_VERSION");
  if (!version.empty()) config.version = version;
  if (Environment(L"ITUNES_STANDIN_LANGUAGE") == L"en") config.language = Language::kEnglish;
  config.busy_every = NumberFromEnvironment(L"ITUNES_STANDIN_BUSY", 0);
  config.reject_calls = NumberFromEnvironment(L"ITUNES_STANDIN_REJECT_CALLS", 0);
  config.failure = FailureFromEnvironment();
  return config;
}

}  // namespace

const StandInConfig& Config() {
  // A function-local static is initialized once, at the first call, so the environment is read
  // only then.
  static const StandInConfig config = ReadConfig();
  return config;
}

bool RefusedForGood(const std::wstring& track_name, const wchar_t* field, bool in_tag) {
  const std::wstring& fields = Config().readonly_fields;
  if (fields.empty()) return false;
  // Example: with ",composer,sortartist," the field "Composer" is found as ",composer,"; a listed
  // "tags" covers every field whose `in_tag` is true.
  const bool listed = fields.find(L"," + Lowered(field) + L",") != std::wstring::npos ||
                      (in_tag && fields.find(L",tags,") != std::wstring::npos);
  return listed && MatchesPattern(track_name, Config().readonly_names);
}

bool MatchesPattern(const std::wstring& text, const std::wstring& pattern) {
  const std::wstring t = Lowered(text), p = Lowered(pattern);
  // The classic walk with one remembered star: on a mismatch the star takes one more character.
  size_t ti = 0, pi = 0, star = std::wstring::npos, star_ti = 0;
  while (ti < t.size()) {
    // '?' takes any one character; any other pattern character must equal the text's, both already
    // lowered.
    if (pi < p.size() && (p[pi] == L'?' || p[pi] == t[ti])) {
      ++ti;
      ++pi;
    } else if (pi < p.size() && p[pi] == L'*') {
      star = pi++;
      star_ti = ti;
    } else if (star != std::wstring::npos) {
      // Backtracking: for pattern "a*c" on "abx c"-like text, e.g. "abc", 'a' matches, the star is
      // remembered at ti 1, 'c' fails against 'b', so the star takes 'b' and matching resumes at
      // ti 2, where 'c' matches.
      pi = star + 1;
      ti = ++star_ti;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == L'*') ++pi;
  return pi == p.size();
}

}  // namespace itunes_standin
