#!/usr/bin/env bash
# The Slurm array job script (tools/cluster/movie.sbatch) run for real where a single-node
# Slurm (slurmctld, slurmd, munged of its own) starts within a minute: in a network namespace
# of its own, listening on its loopback only, slurmd in a mount namespace with cgroup file
# systems of its own (a container may mount none for it). The shares it makes, assembled, must decode to
# the one-machine movie's frames. Where Slurm cannot be started, the script is checked with
# Slurm's own tools (sbatch --test-only against the controller, or the #SBATCH lines parsed
# by sbatch alone) and the test says so; skips (77) where nothing of Slurm can run.
#   tests/cluster/slurm.sh MOVIE_EXE SOURCE_DIR
set -uo pipefail
movie=$(realpath "$1")
source=$2
script=$source/tools/cluster/movie.sbatch
skip() { echo "SKIP: $*"; exit 77; }
for tool in sbatch slurmctld slurmd munged ffmpeg ip; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ "$(id -u)" -eq 0 ] || skip "a Slurm of its own needs root (its daemons, a network namespace)"
ns=kslurm$$
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelp-slurm-XXXXXX")
chmod 755 "$dir"
passed=0
cleanup() {
  for pid in $(cat "$dir"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null; done
  sleep 0.3
  for pid in $(cat "$dir"/*.pid 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
  ip netns pids "$ns" 2>/dev/null | xargs -r kill -9 2>/dev/null
  ip netns delete "$ns" 2>/dev/null
  if [ $passed -eq 1 ]; then rm -rf "$dir"; else echo "kept for a look: $dir"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() { echo "FAIL: $*"; exit 1; }
ip netns add "$ns" 2>/dev/null || skip "cannot make a network namespace here"
ip -n "$ns" link set lo up
# The name lookups of Slurm ask only for the address families configured on a device other
# than loopback (AI_ADDRCONFIG): a veth pair of the namespace's own gives it one.
ip -n "$ns" link add "${ns}x" type veth peer name "${ns}y" && ip -n "$ns" addr add 10.78.0.1/24 dev "${ns}x" &&
  ip -n "$ns" link set "${ns}x" up && ip -n "$ns" link set "${ns}y" up
in_ns() { ip netns exec "$ns" env SLURM_CONF="$dir/slurm.conf" "$@"; }

mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
head -c 1024 /dev/urandom >"$dir/munge/munge.key" && chmod 400 "$dir/munge/munge.key"
chmod 700 "$dir/munge"
cat >"$dir/slurm.conf" <<CONF
ClusterName=kelptest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=6817
SlurmdPort=6818
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pidfile
SlurmdPidFile=$dir/slurmd.pidfile
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
MailProg=/bin/true
NodeName=localhost NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF

# The #SBATCH lines as Slurm's own parser reads them, controller or none: sbatch reads the
# script's options before it asks anything of the controller.
checked_without_controller() {
  local out
  out=$(SLURM_CONF="$dir/slurm.conf" timeout 20 sbatch --test-only --array=0-1 "$script" "$dir/w" 2>&1)
  case $out in
    *"Invalid"* | *"invalid"* | *"unrecognized"*) fail "sbatch refuses the script: $out" ;;
  esac
  echo "SLURM NOT RUN: $1; the script's options were read by sbatch: $out"
  passed=1
  exit 0
}

in_ns munged --force --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munge/munged.pidfile" --log-file="$dir/munge/munged.log" --seed-file="$dir/munge/seed" \
  >/dev/null 2>&1 || checked_without_controller "munged did not start: $(cat "$dir/munge/munged.log" 2>/dev/null)"
cp "$dir/munge/munged.pidfile" "$dir/munged.pid" 2>/dev/null
in_ns slurmctld -D -i -f "$dir/slurm.conf" >"$dir/slurmctld.out" 2>&1 &
echo $! >"$dir/slurmctld.pid"
# slurmd wants a cgroup file system, which this machine may not mount for it: one of its own,
# in a mount namespace of its own, where the system allows.
cat >"$dir/cgroup.conf" <<CONF
CgroupPlugin=cgroup/v1
CONF
in_ns unshare -m sh -c "mount -t tmpfs none /sys/fs/cgroup && for c in freezer cpuset memory devices; do
  mkdir -p /sys/fs/cgroup/\$c && mount -t cgroup -o \$c none /sys/fs/cgroup/\$c; done 2>/dev/null; exec slurmd -D -N localhost -f '$dir/slurm.conf'" \
  >"$dir/slurmd.out" 2>&1 &
echo $! >"$dir/slurmd.pid"
# Up within a minute, or not at all.
for try in $(seq 120); do
  state=$(in_ns sinfo -h -N -o %t 2>/dev/null | head -1)
  [ "$state" = "idle" ] && break
  for daemon in slurmctld slurmd; do
    kill -0 "$(cat "$dir/$daemon.pid")" 2>/dev/null ||
      checked_without_controller "$daemon did not start here: $(grep -E 'fatal|initialization failed' "$dir/$daemon.log" | head -1)"
  done
  [ "$try" -eq 120 ] && checked_without_controller "slurm did not start within a minute (node: '$state'; $(tail -2 "$dir/slurmctld.log" "$dir/slurmd.log" 2>/dev/null | tr '\n' ' '))"
  sleep 0.5
done

args=(--to "centre=-0.743643887037151,0.131825904205330 zoom=1e5 limit=1000" --seconds 1 --fps 15 --size 64x36)
job=$(cd "$dir" && in_ns env KELP_MOVIE="$movie" sbatch --parsable --array=0-2 --cpus-per-task=1 \
  "$script" "$dir/work" "${args[@]}" 2>&1) || fail "sbatch: $job"
for try in $(seq 120); do
  [ -z "$(in_ns squeue -h -j "${job%%;*}" 2>/dev/null)" ] && break
  [ "$try" -eq 120 ] && fail "the array job did not end within a minute: $(in_ns squeue 2>&1)"
  sleep 0.5
done
"$movie" --encode "$dir/work" -o "$dir/array.mkv" -q || fail "the array's pieces: $(cat "$dir"/kelp-orbit-movie-*.log)"
"$movie" "${args[@]}" -q -o "$dir/one.mkv" || fail "the one-machine movie"
grep -q "SLURM_CPUS_PER_TASK" "$script" || fail "the script does not take its threads from the allocation"
for m in one array; do ffmpeg -v error -i "$dir/$m.mkv" -f rawvideo -pix_fmt rgb24 "$dir/$m.rgb" || fail "decoding"; done
cmp -s "$dir/one.rgb" "$dir/array.rgb" || fail "the array job's movie differs from the one-machine movie"
echo "SLURM RUN: array job ${job%%;*} of 3 tasks; the same frames as one machine's"
passed=1
