# Sourced by the simhost command-line test scripts: fail names the script and
# counts the failure (each script ends on "[ $failures -eq 0 ] || exit 1");
# fresh_folder empties a work folder or makes it.
failures=0
fail() {
  echo "$(basename "$0"): $*" >&2
  failures=$((failures + 1))
}
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
}
