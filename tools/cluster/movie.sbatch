#!/usr/bin/env bash
# A zoom movie as a Slurm array job: task K of N makes share K/N of the pieces into a work
# folder every node sees, on the cores Slurm gave it.
#
#   sbatch --array=0-7 --cpus-per-task=16 tools/cluster/movie.sbatch WORK [kelp-orbit-movie options...]
#   sbatch --dependency=afterok:JOBID --wrap "kelp-orbit-movie --encode WORK -o zoom.mp4"
#
# The options are the movie's (--to, --size, --seconds, ...), the same for every task.
#SBATCH --job-name=kelp-orbit-movie
#SBATCH --cpus-per-task=4
#SBATCH --output=kelp-orbit-movie-%A_%a.log
set -euo pipefail

if [ $# -lt 1 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "usage: sbatch --array=0-N $0 WORK [kelp-orbit-movie options...]" >&2
  exit 2
fi
work=$1
shift
# Older Slurm has no task count: the array's highest index + 1, as --array=0-N gives it.
shares=${SLURM_ARRAY_TASK_COUNT:-$((SLURM_ARRAY_TASK_MAX + 1))}
exec "${KELP_MOVIE:-kelp-orbit-movie}" "$@" --work "$work" --shard "$SLURM_ARRAY_TASK_ID/$shares" \
  --threads "${SLURM_CPUS_PER_TASK:-1}" -q
