#!/usr/bin/python3
"""Compares two pictures of the same frame, tolerant of anti-aliasing, hinting and small shifts.

    compare_images.py expected.png actual.png [--diff diff.png]

A pixel differs when no pixel within 3 of its place in the other picture is within 64 of 255 of
it on every channel (both ways). A 16x16 tile differs when 24 of its pixels do, more than a
one-pixel seam along an edge. The pictures match when at most 4 tiles and under 0.3 % of the
pixels differ: a word missing, moved or in another size, or a picture out of shape, shows as a
run of differing tiles; edges drawn a little softer and a line of text kerned a little wider do
not.
"""

import argparse
import sys

import numpy
from PIL import Image

REACH = 3
PIXEL_LIMIT = 64
TILE = 16
TILE_LIMIT = 24
MAX_TILES = 4
MAX_PIXELS = 0.003


def load(path):
    with Image.open(path) as im:
        return numpy.asarray(im.convert("RGB"), dtype=numpy.int16)


def unmatched(a, b):
    """Pixels of `a` with no close colour in `b` near their place."""
    h, w, _ = a.shape
    padded = numpy.pad(b, ((REACH, REACH), (REACH, REACH), (0, 0)), mode="edge")
    best = numpy.full((h, w), 255, dtype=numpy.int16)
    for dy in range(2 * REACH + 1):
        for dx in range(2 * REACH + 1):
            d = numpy.abs(a - padded[dy : dy + h, dx : dx + w]).max(axis=2)
            numpy.minimum(best, d, out=best)
    return best > PIXEL_LIMIT


def region_differs(expected_path, actual_path, box):
    """The share of pixels inside `box` (left, top, right, bottom) that differ."""
    left, top, right, bottom = box
    expected, actual = load(expected_path)[top:bottom, left:right], load(actual_path)[top:bottom, left:right]
    if expected.shape != actual.shape or expected.size == 0:
        return 1.0
    return float((unmatched(expected, actual) | unmatched(actual, expected)).mean())


def compare(expected_path, actual_path, diff_path=None):
    """Returns (ok, message)."""
    expected, actual = load(expected_path), load(actual_path)
    if expected.shape != actual.shape:
        return False, f"sizes differ: {expected.shape[1]}x{expected.shape[0]} and {actual.shape[1]}x{actual.shape[0]}"
    bad = unmatched(expected, actual) | unmatched(actual, expected)
    h, w = (bad.shape[0] // TILE) * TILE, (bad.shape[1] // TILE) * TILE
    counts = bad[:h, :w].reshape(h // TILE, TILE, w // TILE, TILE).sum(axis=(1, 3))
    tiles = counts >= TILE_LIMIT
    share = float(bad.mean())
    if diff_path:
        # The actual picture faded, differing pixels red, differing tiles outlined.
        out = actual.astype(numpy.float32) * 0.35 + 160
        out[bad] = (255, 0, 0)
        for ty, tx in zip(*numpy.nonzero(tiles)):
            y, x = ty * TILE, tx * TILE
            out[y, x : x + TILE] = out[y + TILE - 1, x : x + TILE] = (0, 0, 255)
            out[y : y + TILE, x] = out[y : y + TILE, x + TILE - 1] = (0, 0, 255)
        Image.fromarray(out.clip(0, 255).astype(numpy.uint8)).save(diff_path)
    ok = int(tiles.sum()) <= MAX_TILES and share < MAX_PIXELS
    return ok, (
        f"{int(tiles.sum())} tiles differ (limit {MAX_TILES}), {share * 100:.2f} % of the pixels"
        f" (limit {MAX_PIXELS * 100:.1f} %)"
    )


def main():
    parser = argparse.ArgumentParser(description="Compares two pictures of the same frame.")
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("--diff", help="write a picture of where they differ")
    args = parser.parse_args()
    ok, message = compare(args.expected, args.actual, args.diff)
    print(message)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
