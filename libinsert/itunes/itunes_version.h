// Which iTunes the tool talks to: the tool keeps its record by persistent ids, which iTunes
// gives from version 7.7 on; an older iTunes has none to give, so the tool does not import into
// it at all.
#pragma once

#include <objbase.h>

#include <string>

namespace libinsert {

// Whether iTunes of `version` ("12.9.5.5", "7.6.2.9": its Version property) gives persistent
// ids; false for a text that is no version.
bool GivesPersistentIds(const std::wstring& version);

// The application's Version; throws AutomationError when iTunes is gone or has none.
std::wstring VersionOf(IDispatch* application);

}  // namespace libinsert
