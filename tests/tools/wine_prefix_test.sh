#!/usr/bin/env bash
# Two prefixes copied from the template share Wine's DLLs and nothing that Wine
# writes: a registry change in one reaches neither the other nor the template.
#   wine_prefix_test.sh ARCH FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
arch=$1 folder=$(realpath -m "$2")

# The test presets name the template folder; without them the test has its own.
export MIRELO_WINE_TEMPLATES=${MIRELO_WINE_TEMPLATES:-$folder}
template=$(realpath -m "$MIRELO_WINE_TEMPLATES")/wineprefix-template-$arch
first=$folder/first second=$folder/second
rm -rf "$first" "$second"
mkdir -p "$folder"

fail() {
  echo "wine_prefix_test: $*" >&2
  exit 1
}

links() { stat -c %h "$1"; }

# Wine keeps the registry in memory until its server ends.
settle() {
  local server=/usr/lib/wine/wineserver32
  [ "$arch" = win32 ] || server=/usr/lib/wine/wineserver64
  [ -x "$server" ] || server=wineserver
  WINEPREFIX=$1 "$server" -w
}

for prefix in "$first" "$second"; do
  "$tools/wine-run" "$arch" "$prefix" reg query 'HKCU\Software\Wine' >/dev/null
  settle "$prefix"
done

[ "$(links "$first/drive_c/windows/system32/kernel32.dll")" -ge 3 ] ||
  fail "kernel32.dll is not shared with the template"
for file in system.reg user.reg userdef.reg drive_c/windows/win.ini; do
  [ "$(links "$first/$file")" -eq 1 ] || fail "$file is shared: Wine would rewrite it in place"
done

"$tools/wine-run" "$arch" "$first" reg add 'HKCU\Software\MireloPrefixTest' /v Mark /d user /f >/dev/null
"$tools/wine-run" "$arch" "$first" reg add 'HKLM\Software\MireloPrefixTest' /v Mark /d machine /f >/dev/null
settle "$first"
grep -q MireloPrefixTest "$first/user.reg" || fail "the user key was not saved"
grep -q MireloPrefixTest "$first/system.reg" || fail "the machine key was not saved"
for other in "$second" "$template"; do
  if grep -l MireloPrefixTest "$other/user.reg" "$other/system.reg"; then
    fail "a key written in one prefix reached $other"
  fi
done
if "$tools/wine-run" "$arch" "$second" reg query 'HKLM\Software\MireloPrefixTest' >/dev/null 2>&1; then
  fail "the second prefix sees the first one's key"
fi
settle "$second"
rm -rf "$first" "$second"
echo "wine_prefix_test: passed" >&2
