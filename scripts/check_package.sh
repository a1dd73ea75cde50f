#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what it installs: the program
# (with every library it needs found), its menu entry, its icon, the fresh database and the
# declared dependencies. Usage: scripts/check_package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FALHOU: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack não gerou o pacote"; }
debs=("$work"/out/velorina_*.deb)
[ -f "${debs[0]}" ] || fail "nenhum velorina_*.deb em $work/out"
deb=${debs[0]}
echo "pacote: $(basename "$deb")"

root="$work/root"
dpkg -x "$deb" "$root"

# The program and its Access reader, and every library they link resolved on this system.
program="$root/usr/bin/velorina"
[ -x "$program" ] || fail "usr/bin/velorina ausente ou não executável"
reader="$root/usr/bin/velorina-leitor-mdb"
[ -x "$reader" ] || fail "usr/bin/velorina-leitor-mdb ausente ou não executável"
for binary in "$program" "$reader"; do
    if ldd "$binary" | grep -q "not found"; then
        ldd "$binary" | grep "not found" >&2
        fail "bibliotecas não encontradas"
    fi
done

# The menu entry: valid, named Velorina, in Office, starting the installed program.
entry="$root/usr/share/applications/velorina.desktop"
[ -f "$entry" ] || fail "usr/share/applications/velorina.desktop ausente"
desktop-file-validate "$entry" || fail "entrada de menu inválida"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "Velorina" ] || fail "Name=$(key Name)"
[ "$(key Exec)" = "velorina" ] || fail "Exec=$(key Exec)"
[[ "$(key Categories)" == *Office\;* ]] || fail "Categories=$(key Categories)"
[ -n "$(key Comment)" ] || fail "sem Comment"

# The icon the entry names, scalable and in the sizes menus use.
icon=$(key Icon)
icons="$root/usr/share/icons/hicolor"
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "ícone $icon.svg ausente"
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "ícone ${size}x${size} ausente"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
        fail "ícone ${size}x${size} não é PNG"
done

# The fresh database an installation copies for each user: present, and holding no key
# that ships with the program (it holds no one's data and is written afresh under the
# church's own key at the first login): a plain SQLite file starts with its format name.
template="$root/usr/share/velorina/BDAROLVASTRA.mdb"
[ -s "$template" ] || fail "usr/share/velorina/BDAROLVASTRA.mdb ausente"
[ "$(head -c 15 "$template")" = "SQLite format 3" ] ||
    fail "banco inicial cifrado com uma chave que acompanha o programa"

# The declared dependencies: each one a Debian package known on this system.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6charts6 libsqlcipher0 libsodium23 libmdb3 \
    qt6-translations-l10n; do
    [[ ", $depends," == *", $needed"[,\ ]* ]] || fail "Depends não inclui $needed"
done
for package in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/ //g'); do
    dpkg-query -W "$package" >/dev/null 2>&1 || fail "dependência desconhecida: $package"
done
repeated=$(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/ //g' | sort | uniq -d)
[ -z "$repeated" ] || fail "Depends repete: $repeated"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" != *wayland* ]] || fail "Recommends puxa o Wayland: $recommends"

# The documentation: copyright, the changelog (compressed as Debian keeps it) and the manual.
docs="$root/usr/share/doc/velorina"
[ -f "$docs/copyright" ] || fail "usr/share/doc/velorina/copyright ausente"
gzip -t "$docs/changelog.gz" 2>/dev/null || fail "usr/share/doc/velorina/changelog.gz ausente"
[ -f "$docs/manual/index.md" ] || fail "manual ausente em usr/share/doc/velorina/manual"
[ -f "$docs/manual/img/membros.png" ] || fail "fotos do manual ausentes"

# The installed program starts (offscreen, for a few seconds) and, on its first start, gives
# the user a data folder with a copy of the fresh database.
home="$work/home"
mkdir -p "$home"
status=0
env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen timeout -k 2 4 "$program" \
    >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log" >&2; fail "o programa instalado terminou ($status)"; }
copied="$home/.local/share/Velorina/BDAROLVASTRA.mdb"
[ -f "$copied" ] || fail "primeiro início não criou $copied"
# Until the first login gives it the church's key, it is the fresh database as shipped.
cmp -s "$copied" "$template" || fail "primeiro início não copiou o banco inicial"
[ ! -e "$root/usr/bin/BDAROLVASTRA.mdb" ] || fail "dados gravados na pasta do programa"

echo "pacote OK"
