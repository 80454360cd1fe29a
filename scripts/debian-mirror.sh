#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt sources name, as "URI KEYRING":
# the URI of the first enabled "deb" entry for this release's codename, in
# one-line sources.list files and deb822 .sources files alike, with its
# Signed-By keyring when that names a file (else Debian's archive keyring).
# Prints nothing when no entry names the codename. scripts/setup.sh fetches
# qemu-user from it.
#   usage: debian-mirror.sh [apt-dir [codename]]
#          (defaults: /etc/apt, the codename in /etc/os-release)
set -euo pipefail
apt_dir=${1:-/etc/apt}
codename=${2:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
[ -n "$codename" ] || exit 0
files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
# sources.list.d in name order, as apt reads it
for f in "$apt_dir"/sources.list.d/*; do
  case $f in *.list | *.sources) [ -f "$f" ] && files+=("$f") ;; esac
done
[ ${#files[@]} -gt 0 ] || exit 0
awk -v codename="$codename" -v keyring=/usr/share/keyrings/debian-archive-keyring.gpg '
  function suite_matches(list,   n, i, parts) {
    n = split(list, parts, /[ \t]+/)
    for (i = 1; i <= n; i++) if (parts[i] == codename) return 1
    return 0
  }
  function emit(uri, signed) {
    if (found || uri == "") return
    if (signed == "" || signed ~ /^-----BEGIN/) signed = keyring
    print uri, signed
    found = 1
  }
  function end_stanza() {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && suite_matches(suites)) {
      split(uris, u, /[ \t]+/)
      emit(u[1], signedby)
    }
    types = uris = suites = signedby = enabled = ""
  }
  FNR == 1 { if (deb822) end_stanza(); deb822 = (FILENAME ~ /\.sources$/) }
  /^[ \t]*#/ { next }
  deb822 && /^[ \t]*$/ { end_stanza(); next }
  deb822 && /^[A-Za-z-]+:/ {
    key = tolower($1); sub(/:$/, "", key)
    value = $0; sub(/^[^:]*:[ \t]*/, "", value)
    if (key == "types") types = value
    else if (key == "uris") uris = value
    else if (key == "suites") suites = value
    else if (key == "signed-by") signedby = value
    else if (key == "enabled") enabled = tolower(value)
    next
  }
  !deb822 && $1 == "deb" {
    line = $0; signed = ""
    lb = index(line, "["); rb = index(line, "]")
    if (lb > 0 && rb > lb) {
      opts = substr(line, lb + 1, rb - lb - 1)
      if (match(opts, /signed-by=[^ \t]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
      line = substr(line, 1, lb - 1) substr(line, rb + 1)
    }
    n = split(line, w, /[ \t]+/)
    if (n >= 3 && w[3] == codename) emit(w[2], signed)
  }
  END { if (deb822) end_stanza() }' "${files[@]}"
