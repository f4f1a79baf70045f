#!/usr/bin/env bash
# Two hosts made in network namespaces on this machine, each running its own sshd on its own
# address with a key made here; GNU parallel, from a third namespace, fans a movie's shares
# out to them over ssh (tools/cluster/parallel-movie.sh), and the movie assembled from them
# must decode to the same frames as the movie made in one run. Skips (77) where namespaces
# cannot be made. Everything started is stopped at the end; the folder is kept on failure.
#   tests/cluster/two_hosts.sh MOVIE_EXE SOURCE_DIR [MOVIE OPTIONS...]
# With movie options (bench/movie/bench-movie.sh gives its own), that movie is made instead
# of the test's small one, and the times of both runs are the last line.
set -uo pipefail
movie=$(realpath "$1")
source=$2
shift 2
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
for tool in ip parallel ffmpeg ssh ssh-keygen /usr/sbin/sshd; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
tag=kom$$
head=${tag}h a=${tag}a b=${tag}b
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelp-two-hosts-XXXXXX")
passed=0
cleanup() {
  for pid in $(cat "$dir"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in $(cat "$dir"/*.pid 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
  for ns in "$head" "$a" "$b"; do ip netns delete "$ns" 2>/dev/null; done
  if [ $passed -eq 1 ]; then rm -rf "$dir"; else echo "kept for a look: $dir"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() { echo "FAIL: $*"; exit 1; }

ip netns add "$head" 2>/dev/null || skip "cannot make a network namespace here"
ip netns add "$a" && ip netns add "$b" || fail "namespaces"
# head <-> a on 10.77.1.0/24, head <-> b on 10.77.2.0/24; each namespace has only these.
i=1
for host in "$a" "$b"; do
  ip link add "${tag}v$i" type veth peer name "${tag}p$i" || fail "veth pair"
  ip link set "${tag}v$i" netns "$head" && ip link set "${tag}p$i" netns "$host" || fail "veth into namespaces"
  ip -n "$head" addr add "10.77.$i.1/24" dev "${tag}v$i" && ip -n "$host" addr add "10.77.$i.2/24" dev "${tag}p$i"
  ip -n "$head" link set "${tag}v$i" up && ip -n "$host" link set "${tag}p$i" up && ip -n "$host" link set lo up
  i=$((i + 1))
done
ip -n "$head" link set lo up

ssh-keygen -q -t ed25519 -N '' -f "$dir/key" && ssh-keygen -q -t ed25519 -N '' -f "$dir/hostkey" || fail "keys"
cp "$dir/key.pub" "$dir/authorized_keys" && chmod 600 "$dir/authorized_keys"
mkdir -p /run/sshd
i=1
for host in "$a" "$b"; do
  cat >"$dir/sshd$i.conf" <<CONF
ListenAddress 10.77.$i.2
Port 22
HostKey $dir/hostkey
PidFile $dir/sshd$i.pidfile
AuthorizedKeysFile $dir/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
CONF
  ip netns exec "$host" /usr/sbin/sshd -D -e -f "$dir/sshd$i.conf" 2>"$dir/sshd$i.log" &
  echo $! >"$dir/sshd$i.pid"
  i=$((i + 1))
done
export HOME="$dir/home"
mkdir -p "$HOME"
export PARALLEL_SSH="ssh -F /dev/null -i $dir/key -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null \
-o BatchMode=yes -o LogLevel=ERROR -o ConnectTimeout=5"
for i in 1 2; do
  for try in $(seq 50); do
    ip netns exec "$head" $PARALLEL_SSH "10.77.$i.2" true 2>/dev/null && break
    [ "$try" -eq 50 ] && fail "sshd on 10.77.$i.2 did not answer: $(cat "$dir/sshd$i.log")"
    sleep 0.1
  done
done

args=(--to "centre=-0.743643887037151,0.131825904205330 zoom=1e6 limit=2000" --seconds 2 --fps 15 --size 96x54)
[ $# -gt 0 ] && args=("$@")
start=${EPOCHREALTIME/./}
ip netns exec "$head" env KELP_MOVIE="$movie" timeout ${KELP_TWO_HOSTS_SECONDS:-60} \
  "$source/tools/cluster/parallel-movie.sh" 10.77.1.2,10.77.2.2 "$dir/work" "$dir/two.mkv" "${args[@]}" \
  >"$dir/parallel.log" 2>&1 || fail "the shares over ssh: $(cat "$dir/parallel.log")"
two=$(((${EPOCHREALTIME/./} - start) / 1000))
start=${EPOCHREALTIME/./}
timeout ${KELP_TWO_HOSTS_SECONDS:-60} "$movie" "${args[@]}" -q -o "$dir/one.mkv" || fail "the one-machine movie"
one=$(((${EPOCHREALTIME/./} - start) / 1000))
# Each host made its share: each sshd let the key in.
for i in 1 2; do
  grep -q "Accepted publickey" "$dir/sshd$i.log" || fail "host 10.77.$i.2 was never asked: $(cat "$dir/sshd$i.log")"
done
for m in one two; do
  ffmpeg -v error -i "$dir/$m.mkv" -f rawvideo -pix_fmt rgb24 "$dir/$m.rgb" || fail "decoding $m.mkv"
done
[ -s "$dir/one.rgb" ] || fail "no frames decoded"
[ $# -gt 0 ] || [ "$(stat -c %s "$dir/one.rgb")" -eq $((30 * 96 * 54 * 3)) ] || fail "one.mkv does not hold 30 frames of 96x54"
cmp -s "$dir/one.rgb" "$dir/two.rgb" || fail "the movie of two hosts differs from the one-machine movie"
echo "two hosts: ${two} ms, one machine: ${one} ms; the same frames ($(stat -c %s "$dir/one.rgb") bytes decoded)"
passed=1
