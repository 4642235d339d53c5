/*
 * Resolves member names to dispatch ids through GetIDsOfNames and caches each id by object kind
 * and name, so a second lookup of the same pair makes no call.
 */
#include "addin/dispatch_ids.h"

#include "addin/disconnection.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {

DISPID DispatchIds::Find(IDispatch& object, ObjectKind kind, const std::u16string& member) {
  auto key = std::make_pair(kind, member);
  if (const auto found = ids_.find(key); found != ids_.end()) return found->second;
  // GetIDsOfNames takes non-const names; it never writes to them.
  std::u16string name = member;
  // The copy gives GetIDsOfNames a buffer it may take as writable; the cast relies on char16_t and
  // wchar_t sharing a 16-bit layout on Windows.
  LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(name.data())};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT result = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  // This check comes first, so a dead Outlook is reported as such rather than as a missing member.
  if (IsDisconnected(result)) throw DisconnectedError(result, member);
  if (FAILED(result)) throw outlook::ComError(result, u"Outlook has no member " + member);
  // Only successes are cached; a failed name is asked again next time.
  ids_.emplace(std::move(key), id);
  return id;
}

}  // namespace mirelo::addin
