#!/usr/bin/env bash
# The README is a user's guide and stays short: the method, the developers'
# notes and the history belong under docs/ and in NEWS.
# Arguments: the README.
set -euo pipefail
readme=$1
limit=16000
size=$(wc -c < "$readme")
if [ "$size" -gt "$limit" ]; then
  echo "$readme is $size bytes, more than $limit: move what is not a user's guide to docs/"
  exit 1
fi
echo "$readme: $size bytes, at most $limit"
