#!/usr/bin/env bash
# A zoom movie made on many machines by GNU parallel over ssh: one share of the pieces a
# host, then the movie assembled here from the shared work folder.
#
#   tools/cluster/parallel-movie.sh HOSTS WORK OUT [kelp-orbit-movie options...]
#
# HOSTS is parallel's --sshlogin list ("host1,host2", "8/host1,user@host2"); every host must
# see WORK at the same path (NFS or any shared file system) and have kelp-orbit-movie (or
# $KELP_MOVIE) on its PATH. The options are the movie's (--to, --size, --seconds, ...),
# the same for every share. SHARES (default: one a host) splits finer, so that a fast host
# takes more; each share runs on every core of the host that takes it. ssh is parallel's
# own: set PARALLEL_SSH for keys or options.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
hosts=$1
work=$(realpath -m "$2")
out=$3
shift 3
movie=${KELP_MOVIE:-kelp-orbit-movie}
IFS=, read -r -a listed <<<"$hosts"
shares=${SHARES:-${#listed[@]}}

# One job a host at a time; a failed share stops the rest, and the movie is not assembled.
parallel --will-cite --sshlogin "$hosts" --jobs 1 --halt now,fail=1 -q \
  "$movie" "$@" --work "$work" --shard "{}/$shares" -q ::: $(seq 0 $((shares - 1)))
"$movie" --encode "$work" -o "$out"
