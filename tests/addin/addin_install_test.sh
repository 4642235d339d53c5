#!/usr/bin/env bash
# What tools/mirelo-addin does to a Wine prefix, and that remove undoes it:
#   addin_install_test.sh ARCH PREFIX BIN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
arch=$1 prefix=$2 bin=$3

run() { "$tools/wine-run" "$arch" "$prefix" "$@"; }

# Every key the install may touch, as reg lists it; a key that is missing lists nothing.
snapshot() {
  local key
  for key in 'HKCU\Software\Microsoft\Office' 'HKCR\Mirelo.Connect' 'HKCR\Mirelo.Connect.1' \
    'HKCR\CLSID\{80E875FF-7425-4F77-BB49-94F336F581F3}' \
    'HKCR\TypeLib\{398A90B3-F49D-46CA-9654-0F4A2DD8A50B}'; do
    echo "== $key"
    run reg query "$key" /s 2>/dev/null | tr -d '\r' || true
  done
}

fail() {
  echo "addin_install_test: $*" >&2
  exit 1
}

# The prefix is the test's own: it starts as a machine where Outlook never ran.
run reg delete 'HKCU\Software\Microsoft\Office' /f >/dev/null 2>&1 || true

before=$(snapshot)
"$tools/mirelo-addin" install --prefix "$prefix" --bin "$bin"
installed=$(snapshot)
entry=$(run reg query 'HKCU\Software\Microsoft\Office\Outlook\Addins\Mirelo.Connect' | tr -d '\r')
grep -Eq 'LoadBehavior[[:space:]]+REG_DWORD[[:space:]]+0x3' <<<"$entry" || fail "no LoadBehavior 3: $entry"
grep -Eq 'FriendlyName[[:space:]]+REG_SZ[[:space:]]+Mirelo' <<<"$entry" || fail "no FriendlyName: $entry"
grep -Eq 'Description[[:space:]]+REG_SZ[[:space:]]+.+' <<<"$entry" || fail "no Description: $entry"
grep -q 'Mirelo.dll' <<<"$installed" || fail "the class is not registered: $installed"

# Installing twice changes nothing.
"$tools/mirelo-addin" install --prefix "$prefix" --bin "$bin"
[ "$(snapshot)" = "$installed" ] || fail "a second install changed the registry"

"$tools/mirelo-addin" remove --prefix "$prefix" --bin "$bin"
after=$(snapshot)
if [ "$after" != "$before" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "remove left the registry changed"
fi
# Removing what is not installed is no failure.
"$tools/mirelo-addin" remove --prefix "$prefix" --bin "$bin"
[ "$(snapshot)" = "$before" ] || fail "a second remove changed the registry"

# Where Outlook lists other add-ins, those stay as they are.
other='HKCU\Software\Microsoft\Office\Outlook\Addins\Other.Connect'
run reg add "$other" /v LoadBehavior /t REG_DWORD /d 3 /f >/dev/null
before=$(snapshot)
"$tools/mirelo-addin" install --prefix "$prefix" --bin "$bin"
"$tools/mirelo-addin" remove --prefix "$prefix" --bin "$bin"
[ "$(snapshot)" = "$before" ] || fail "remove changed what other add-ins had"
run reg delete 'HKCU\Software\Microsoft\Office' /f >/dev/null
echo "addin_install_test: passed"
