#!/usr/bin/env bash
# Every relative link in README.md and docs/ must name a file or folder that
# exists, relative to the page it is on; links to other sites and to anchors
# in the same page are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for page in README.md docs/*.md; do
  dir=$(dirname "$page")
  # [text](target): the target up to a closing parenthesis, a space or a #.
  while IFS= read -r target; do
    case "$target" in
      ''|*://*|mailto:*) continue ;;
    esac
    if [ ! -e "$dir/$target" ]; then
      echo "$page: link to $target, which does not exist" >&2
      status=1
    fi
  done < <(grep -o '\]([^)# ]*' "$page" | sed 's/^](//')
done
[ "$status" = 0 ] && echo "doc links: every relative link names a file that exists"
exit $status
