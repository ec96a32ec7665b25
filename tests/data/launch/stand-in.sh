#!/bin/sh
# Stands in for a started program: writes its own name and then each argument,
# one per line, to "$ZEPRA_STAND_IN_RECORDS/<name>", and marks the record
# complete with "<name>.done". Shell built-ins only: PATH may hold nothing else.
name=${0##*/}
record="$ZEPRA_STAND_IN_RECORDS/$name"
{
  printf '%s\n' "$name"
  for arg in "$@"; do
    printf '%s\n' "$arg"
  done
} > "$record"
: > "$record.done"
