#!/bin/sh
# Starts the installed show from its program folder, PREFIX/lib/velorin, wherever the prefix
# was moved to; every option is handed on.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/velorin/velorin" "$@"
