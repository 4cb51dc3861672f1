#!/usr/bin/env bash
exec "$(dirname "$0")/../../tools/itunes_standin/register.sh" "$@"
