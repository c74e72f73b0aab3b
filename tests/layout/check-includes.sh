#!/usr/bin/env bash
# Fails when a source file includes a folder above its own: dependencies point one way,
#   platform/ <- convert/core, convert/shapedesc <- convert/<kind> <- viewer/ <- app/
# and polygon/ and brunhale/ stand beside them on platform/ alone. Inside the polygon library's core its
# parts stand on each other one way too: base/ and geometry/ on nothing, the cleaner on the geometry, the
# validity check and the writers on the cleaner's rings, the readers on base/ and geometry/, the makers on
# all of these, the job on the makers.
# Usage: check-includes.sh [SOURCE_ROOT]
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
status=0

# check FOLDER ALLOWED_REGEX: every project include of FOLDER's sources must match ALLOWED_REGEX.
check() {
  local folder=$1 allowed=$2
  [ -d "$folder" ] || return 0
  while IFS= read -r hit; do
    local target=${hit#*\#include \"}
    target=${target%%\"*}
    case "$target" in */*) ;; *) continue ;; esac   # local or system-style headers
    if ! [[ "$target" =~ $allowed ]]; then
      echo "upward include: $hit"
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$folder" |
           sed -E 's/#[[:space:]]*include[[:space:]]+"/#include "/')
}

check platform            '^platform/'
check convert/core        '^(platform|convert/core)/'
check convert/shapedesc   '^(platform|convert/(core|shapedesc))/'
for kind in convert/*/; do
  kind=${kind%/}
  case "$kind" in convert/core|convert/shapedesc) continue ;; esac
  check "$kind" '^(platform|convert)/'
done
check polygon             '^(platform|polygon)/'
check polygon/core/base      '^(platform|polygon/core/base)/'
check polygon/core/geometry  '^(platform|polygon/core/geometry)/'
check polygon/core/clean     '^(platform|polygon/core/(geometry|clean))/'
check polygon/core/check     '^(platform|polygon/core/(base|geometry|clean|check))/'
check polygon/core/write     '^(platform|polygon/core/(base|geometry|clean|write))/'
check polygon/core/read      '^(platform|polygon/core/(base|geometry|read))/'
check polygon/core/make      '^(platform|polygon/core/(base|geometry|clean|check|write|read|make))/'
check polygon/core/job       '^(platform|polygon/core/(base|geometry|read|make|job))/'
check brunhale            '^(platform|brunhale)/'
check viewer              '^(platform|convert|polygon|brunhale|viewer)/'
exit $status
