#!/usr/bin/env bash
# scripts/debian-mirror.sh against apt configurations as machines have them:
# one-line and deb822 sources, options in brackets, comments, disabled
# entries, other releases and other repositories before Debian's.
#   usage: debian-mirror-test.sh <path to debian-mirror.sh>
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
archive=/usr/share/keyrings/debian-archive-keyring.gpg
failures=0

# check <name> <expected output> then the files as <relative path> <content> pairs
check() {
  local name=$1 expected=$2 dir=$work/$1
  shift 2
  mkdir -p "$dir/sources.list.d"
  while [ $# -gt 0 ]; do
    printf '%b' "$2" >"$dir/$1"
    shift 2
  done
  local actual
  actual=$(bash "$script" "$dir" bookworm 2>&1)
  if [ "$actual" != "$expected" ]; then
    echo "FAIL $name: expected '$expected', got '$actual'"
    failures=$((failures + 1))
  else
    echo "ok   $name: $actual"
  fi
}

check one-line "http://mirror.example/debian $archive" \
  sources.list '# deb http://commented.example/debian bookworm main\ndeb http://mirror.example/debian bookworm main\n'
check one-line-options "http://mirror.example/debian/ /etc/apt/keyrings/local.gpg" \
  sources.list 'deb-src http://src.example/debian bookworm main\ndeb [arch=amd64 signed-by=/etc/apt/keyrings/local.gpg] http://mirror.example/debian/ bookworm main contrib\n'
check other-release-first "http://mirror.example/debian $archive" \
  sources.list 'deb http://old.example/debian bullseye main\ndeb http://mirror.example/debian bookworm main\n'
check deb822 "http://mirror.example/debian $archive" \
  sources.list.d/debian.sources 'Types: deb\n# http://snapshot.example/archive\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb\nURIs: http://security.example/debian-security\nSuites: bookworm-security\nComponents: main\n'
check deb822-disabled-and-embedded-key "http://second.example/debian $archive" \
  sources.list.d/a.sources 'Types: deb deb-src\nURIs: http://first.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\nTypes: deb\nURIs: http://second.example/debian http://third.example/debian\nSuites: bookworm\nComponents: main\nSigned-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBF\n -----END PGP PUBLIC KEY BLOCK-----\n'
check other-repository-first "http://mirror.example/debian $archive" \
  sources.list.d/a-vendor.sources 'Types: deb\nURIs: https://vendor.example/apt\nSuites: nodistro\nComponents: main\n' \
  sources.list.d/b-debian.list 'deb http://mirror.example/debian bookworm main\n'
check last-stanza-without-blank-line "http://mirror.example/debian $archive" \
  sources.list.d/debian.sources 'Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main'
check none "" \
  sources.list 'deb http://old.example/debian bullseye main\n'
check nothing-configured ""

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
