#!/bin/sh
# Runs the app (the arguments after the pattern) and passes when it exits with status 1 and its
# standard error holds the pattern: a run that must fail, and say why.
pattern="$1"
shift
err=$("$@" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$err" | tail -n 3
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status"
  exit 1
fi
printf '%s\n' "$err" | grep -qF -- "$pattern" || { echo "no line says: $pattern"; exit 1; }
