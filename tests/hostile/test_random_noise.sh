#!/usr/bin/env bash
# test_random_noise.sh: random bytes, from fixed seeds, as the whole input: raw; without
# Ctrl+C (3), so that the run goes past the first one; and as short lines of number-like
# characters, so that degrees and coefficients get through to the solver. Every run ends by
# itself (normally, by a fault report or with *Break*), with status 0, in time.
source "$(dirname "$0")/lib.sh"

# Writes each named input: 4096 bytes of the flavour its name gives, from the seed it ends in.
write_noise() {
  python3 - "$@" <<'PY'
import random, re, sys
for path in sys.argv[1:]:
    flavour, seed = re.search(r"noise_(\w+)_(\d+)\.in$", path).groups()
    rng = random.Random(int(seed))
    raw = bytes(rng.getrandbits(8) for _ in range(4096))
    if flavour == "raw":
        data = raw
    elif flavour == "no_ctrl_c":
        data = raw.replace(b"\x03", b"")
    else:  # short lines of the characters numbers are made of, and some editing keys
        alphabet = b"0123456789+-.eEdD&hHoO%!# ,\"abcsiSI\t\x08\x1b"
        data = b""
        while len(data) < 4096:
            data += bytes(rng.choice(alphabet) for _ in range(rng.randint(0, 6))) + b"\r"
    with open(path, "wb") as f:
        f.write(data)
PY
}

inputs=()
for seed in $(seq 1 20); do
  for flavour in raw no_ctrl_c number_lines; do
    new_case "noise_${flavour}_$seed" any
    inputs+=("$in")
  done
done
write_noise "${inputs[@]}"
run_cases
finish
