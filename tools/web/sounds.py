#!/usr/bin/python3
"""Writes the game's sounds as IMA ADPCM WAV files, a quarter of the size of 16-bit PCM.

    sounds.py --assets assets --out build-web/sounds

Every 16-bit PCM WAV under assets/sounds is encoded; any other file is copied as it is. Each file
keeps its name and carries a fact chunk with its exact frame count, so its length is the same and
the decoder cuts the last block's padding (the music loops stay seamless).
"""

import argparse
import os
import shutil
import struct
import sys

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
    80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494,
    544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499,
    2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
]
INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_BYTES = 512  # per channel


def read_pcm16(path):
    """(channels, rate, samples per channel) of a 16-bit PCM WAV, or None for anything else."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    pos, fmt, pcm = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif cid == b"data":
            pcm = body
        pos += 8 + size + (size & 1)
    if not fmt or pcm is None or fmt[0] != 1 or fmt[5] != 16:
        return None
    channels, rate = fmt[1], fmt[2]
    frames = len(pcm) // (2 * channels)
    samples = struct.unpack_from("<%dh" % (frames * channels), pcm)
    return channels, rate, [list(samples[c::channels]) for c in range(channels)]


def encode_nibble(sample, state):
    predicted, index = state
    step = STEPS[index]
    diff = sample - predicted
    code = 0
    if diff < 0:
        code = 8
        diff = -diff
    # Same arithmetic as the decoder, so the prediction never drifts from what is heard.
    delta = step >> 3
    if diff >= step:
        code |= 4
        diff -= step
        delta += step
    if diff >= step >> 1:
        code |= 2
        diff -= step >> 1
        delta += step >> 1
    if diff >= step >> 2:
        code |= 1
        delta += step >> 2
    predicted = predicted - delta if code & 8 else predicted + delta
    predicted = max(-32768, min(32767, predicted))
    index = max(0, min(88, index + INDEX_SHIFT[code & 7]))
    state[0], state[1] = predicted, index
    return code


def best_index(samples):
    """A starting step near the block's first differences, so its start is not smeared."""
    if len(samples) < 2:
        return 0
    diff = abs(samples[1] - samples[0])
    index = 0
    while index < 88 and STEPS[index] < diff:
        index += 1
    return index


def encode(channels, rate, chans):
    per_block = (BLOCK_BYTES - 4) * 2 + 1  # frames per block: the header's sample, then nibbles
    frames = len(chans[0])
    blocks = []
    states = [[0, 0] for _ in range(channels)]
    for start in range(0, frames, per_block):
        block = bytearray()
        parts = []
        for c in range(channels):
            s = chans[c][start:start + per_block]
            s = s + [s[-1] if s else 0] * (per_block - len(s))  # padding the fact chunk cuts off
            states[c] = [s[0], best_index(s)]
            block += struct.pack("<hBB", s[0], states[c][1], 0)
            parts.append(s[1:])
        # Channels interleave in groups of 8 samples (4 bytes).
        for group in range(0, per_block - 1, 8):
            for c in range(channels):
                codes = [encode_nibble(v, states[c]) for v in parts[c][group:group + 8]]
                for i in range(0, 8, 2):
                    block.append(codes[i] | (codes[i + 1] << 4))
        blocks.append(bytes(block))
    data = b"".join(blocks)
    block_align = BLOCK_BYTES * channels
    byte_rate = rate * block_align // per_block
    fmt = struct.pack("<HHIIHHHH", 0x11, channels, rate, byte_rate, block_align, 4, 2, per_block)
    fact = struct.pack("<I", frames)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
            + b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b""))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    src = os.path.join(args.assets, "sounds")
    os.makedirs(args.out, exist_ok=True)
    before = after = 0
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        target = os.path.join(args.out, name)
        if not os.path.isfile(path):
            continue
        pcm = read_pcm16(path) if name.lower().endswith(".wav") else None
        if pcm is None:
            shutil.copyfile(path, target)
        else:
            with open(target + ".tmp", "wb") as f:
                f.write(encode(*pcm))
            os.replace(target + ".tmp", target)
        before += os.path.getsize(path)
        after += os.path.getsize(target)
    print("sounds: %.2f MB -> %.2f MB" % (before / 1e6, after / 1e6), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
