#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages, when it
# is missing. Safe to run again; does nothing when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config python3 ccache
  googletest libgtest-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine64
  libcairo2-dev libpng-dev fonts-liberation libopenal-dev libsndfile1-dev
  clang libclang-rt-14-dev lld
  gnuplot-nox sox
  chromium chromium-driver python3-selenium
  locales  # the ru_RU.CP1251 locale of the code page 1251 tests under wine (localedef)
)

# The shipping DLLs are 32-bit: their tests run under Debian's 32-bit wine.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture"
  dpkg --add-architecture i386
fi
packages+=(wine32:i386)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

# 32-bit programs (wine32's launcher is one) run one of two ways, chosen by
# ZENTA_I386_ROUTE:
#   auto (default)  natively where the kernel runs i386 programs; where it
#                   refuses them, through qemu-user's qemu-i386, registered
#                   with binfmt_misc for i386 ELF programs so that wine's
#                   loader and everything it starts go through it
#   native          natively only: nothing is fetched or registered
#   qemu            through qemu-i386 even where the kernel runs them: the
#                   emulator is fetched, and scripts/wine-run.sh invokes it
#                   explicitly for the programs it starts. Nothing is
#                   registered then (a binfmt_misc entry is kernel-wide and
#                   would put every i386 program of the machine on the
#                   emulator); where the kernel refuses i386 programs this
#                   is the auto route.
# qemu-i386 version 10 or later: bookworm's 7.2 ignores MAP_FIXED_NOREPLACE,
# and every wine process costs a minute of CPU there. Its binaries are static,
# so the package is fetched with a private apt configuration (bookworm-
# backports, else trixie, from the Debian mirror the machine's own apt sources
# name) and only qemu-i386 is taken out of it: the machine's sources and
# installed packages stay as they are.
route=${ZENTA_I386_ROUTE:-auto}
case $route in
  auto | native | qemu) ;;
  *) echo "setup: ZENTA_I386_ROUTE is '$route'; it takes auto, native or qemu" >&2; exit 2 ;;
esac
qemu_dir=/opt/zenta-qemu

# qemu-i386 10 or later into $qemu_dir; false when none can be had.
fetch_qemu_i386() {
  "$qemu_dir/qemu-i386" --version 2>/dev/null | grep -Eq 'version [1-9][0-9]\.' && return 0
  local apt=$qemu_dir/apt suite version mirror keyring
  read -r mirror keyring < <(bash "$(dirname "$0")/debian-mirror.sh") || true
  if [ -z "${mirror:-}" ]; then
    mirror=http://deb.debian.org/debian
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    echo "setup: no apt source names this release's codename; trying $mirror"
  fi
  mirror=${mirror%/}
  local -a opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=- -o "Dir::State=$apt/state"
    -o "Dir::Cache=$apt/cache" -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User=root)
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/deb"
  for suite in bookworm-backports trixie; do
    echo "deb [signed-by=$keyring] $mirror $suite main" >"$apt/sources.list"
    apt-get "${opts[@]}" update >"$apt/update.log" 2>&1 || continue
    version=$(apt-cache "${opts[@]}" policy qemu-user | sed -n 's/^ *Candidate: \(.*\)$/\1/p')
    case $version in 1:[1-9][0-9].*) break ;; esac
    version=
  done
  if [ -z "$version" ]; then
    echo "setup: no qemu-user 10 or later in bookworm-backports or trixie at $mirror (see $apt/update.log)"
    return 1
  fi
  echo "setup: taking qemu-i386 from qemu-user $version ($suite, $mirror)"
  rm -rf "$apt/deb" && mkdir -p "$apt/deb"
  (cd "$apt/deb" && apt-get "${opts[@]}" download "qemu-user=$version" >/dev/null &&
    dpkg-deb -x qemu-user_*.deb root) || { echo "setup: downloading qemu-user failed"; return 1; }
  install -m 755 "$apt/deb/root/usr/bin/qemu-i386" "$qemu_dir/qemu-i386"
  rm -rf "$apt/deb"
}

qemu_i386_route() {
  local wine=/usr/lib/wine/wine binfmt=/proc/sys/fs/binfmt_misc
  [ -x "$wine" ] || return 0
  if "$wine" --version >/dev/null 2>&1 && [ ! -f "$binfmt/zenta-i386" ]; then
    [ "$route" = qemu ] || return 0
    # The kernel runs i386 programs: the emulator is only fetched, never
    # registered; scripts/wine-run.sh invokes it.
    fetch_qemu_i386 || return 0
    echo "setup: ZENTA_I386_ROUTE=qemu: scripts/wine-run.sh runs wine32 through $qemu_dir/qemu-i386" \
      "($("$qemu_dir/qemu-i386" --version | head -n 1)); nothing registered"
    return 0
  fi
  "$wine" --version >/dev/null 2>&1 && return 0
  if [ "$route" = native ]; then
    echo "setup: ZENTA_I386_ROUTE=native, and this kernel refuses i386 programs: no 32-bit tests here"
    return 0
  fi
  if [ ! -f "$binfmt/register" ] && ! mount -t binfmt_misc binfmt_misc "$binfmt"; then
    echo "setup: this kernel refuses i386 programs and binfmt_misc cannot be mounted: no 32-bit tests here"
    return 0
  fi
  echo "setup: this kernel refuses i386 programs: they go through qemu-i386"
  fetch_qemu_i386 || { echo "setup: no 32-bit tests here"; return 0; }
  local dir=$qemu_dir
  # The name ending in -binfmt-P tells qemu that the kernel passes argv[0] on (flag P).
  ln -sf qemu-i386 "$dir/i386-binfmt-P"
  [ -e "$binfmt/zenta-i386" ] && echo -1 >"$binfmt/zenta-i386"
  # i386 ELF executables and shared objects; F opens the emulator now, so it
  # serves inside any mount namespace; O lets it read unreadable binaries.
  printf '%s' ':zenta-i386:M::\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$dir"'/i386-binfmt-P:POF' \
    >"$binfmt/register"
  if "$wine" --version >/dev/null 2>&1; then
    echo "setup: i386 programs run through $dir/qemu-i386 ($("$dir/qemu-i386" --version | head -n 1))"
  else
    echo "setup: i386 programs still do not run after registering qemu-i386: no 32-bit tests here"
  fi
}
qemu_i386_route
