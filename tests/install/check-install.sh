#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a packager and a user would.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix/root" >/dev/null
cd "$prefix/root"
for f in bin/pagelathe lib/pagelathe/PluraMusicPlayer.uqzx lib/pagelathe/libplura_gdi.so \
  lib/pagelathe/libplura_wnd.so lib/pagelathe/libplura_kernel.so share/pagelathe/jquery-1.12.4.min.js share/pagelathe/demo/demo-01.mp3 \
  share/pagelathe/demo/cover-05.png share/doc/pagelathe/PluraMusicPlayer.pdf share/doc/pagelathe/copyright \
  share/man/man1/pagelathe.1.gz share/bash-completion/completions/pagelathe share/zsh/site-functions/_pagelathe; do
  [ -f "$f" ] || fail "$f is not installed"
done
# The module's Help opens the manual beside the module.
[ "$(readlink -f lib/pagelathe/PluraMusicPlayer.pdf)" = "$(readlink -f share/doc/pagelathe/PluraMusicPlayer.pdf)" ] ||
  fail "lib/pagelathe/PluraMusicPlayer.pdf does not lead to the manual"
# Nothing but the layout's folders at the top of the prefix.
[ "$(ls)" = "$(printf 'bin\nlib\nshare')" ] || fail "the prefix holds $(ls | tr '\n' ' ')"
readelf -d bin/pagelathe | grep -q 'RUNPATH.*\[\$ORIGIN/../lib/pagelathe\]' || fail "pagelathe's RUNPATH"

# Moved elsewhere and run with no environment, it finds its module, jQuery and the demo media.
mv "$prefix/root" "$prefix/moved"
cd "$prefix/moved"
env -i ./bin/pagelathe --version | grep -qx "Plura Music Player module .* ($prefix/moved/lib/pagelathe/PluraMusicPlayer.uqzx)" ||
  fail "the moved host does not find its module: $(env -i ./bin/pagelathe --version 2>&1)"
env -i QT_QPA_PLATFORM=offscreen ./bin/pagelathe publish -q -o "$prefix/site" >/dev/null
[ -f "$prefix/site/scripts/jquery-1.12.4.min.js" ] || [ -n "$(find "$prefix/site" -name 'jquery-1.12.4.min.js')" ] ||
  fail "the published site has no jQuery"
[ -n "$(find "$prefix/site" -name 'demo-01.mp3')" ] || fail "the published site has no demo media"

# Stripped, as a package ships them, the binaries name neither the source nor the build tree
# (a sanitized build's checks carry their source files' names, so it is not looked at).
if [ -z "${PLURA_SANITIZED_BUILD:-}" ]; then
  for f in bin/pagelathe lib/pagelathe/*.so lib/pagelathe/PluraMusicPlayer.uqzx; do
    strip -o "$prefix/stripped" "$f"
    ! grep -q -a -e "$source" -e "$build" "$prefix/stripped" || fail "$f names the source or build folder"
  done
fi

# The man page reads without a warning; the completions parse, and all three know every command.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z share/man/man1/pagelathe.1.gz 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"
bash -n share/bash-completion/completions/pagelathe
if command -v zsh >/dev/null; then zsh -n share/zsh/site-functions/_pagelathe; fi
man=$(zcat share/man/man1/pagelathe.1.gz)
for command in $(./bin/pagelathe --help | sed -n '/^commands:/,/^$/p' | awk 'NF > 1 {print $1}'); do
  grep -qx ".SS $command" <<<"$man" || fail "the man page lacks $command"
  grep -q "^        $command)$" share/bash-completion/completions/pagelathe || fail "bash completion lacks $command"
  grep -q "^        $command)$" share/zsh/site-functions/_pagelathe || fail "zsh completion lacks $command"
done
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete() {
    bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _pagelathe; printf "%s\n" "${COMPREPLY[@]}"' _ share/bash-completion/completions/pagelathe "$@"
  }
  [ "$(complete pagelathe pre)" = preview ] || fail "bash: pagelathe pre completes to $(complete pagelathe pre)"
  [ "$(complete pagelathe edit x.plp --close-with '')" = "$(printf 'ok\ncancel')" ] || fail "bash: --close-with values"
  complete pagelathe publish --q | grep -qx -- --quiet || fail "bash: publish --q"
fi
echo "install layout: 1 passed, 0 failed"
