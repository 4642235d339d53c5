/*
 * Tells apart the statuses that mean Outlook's process or its RPC channel is gone, and builds the
 * ComError that names the member whose call met one.
 */
#include "addin/disconnection.h"

namespace mirelo::addin {

bool IsDisconnected(HRESULT status) {
  return status == RPC_E_DISCONNECTED || status == CO_E_OBJNOTCONNECTED ||
         status == RPC_E_SERVER_DIED || status == RPC_E_SERVER_DIED_DNE ||
         status == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
         status == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) ||
         status == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE);
}

outlook::ComError DisconnectedError(HRESULT status, const std::u16string& member) {
  // For member u"Items" the message reads "Outlook is no longer running (in Items)".
  return outlook::ComError(status, u"Outlook is no longer running (in " + member + u")");
}

}  // namespace mirelo::addin
