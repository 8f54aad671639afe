#!/usr/bin/python3
"""Writes a photograph-like JPEG file for the benchmarks: smooth colour fields
with edges, shapes and fine grain, as a camera gives them.

Usage: make-photo.py OUTPUT SEED WIDTH HEIGHT QUALITY [gray]
The file is 4:2:0 colour (or grayscale with "gray"); the seed fixes the content.
"""
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter


def photo(seed, width, height):
    rng = random.Random(seed)
    # Large smooth colour fields: a small random picture enlarged smoothly.
    small = Image.new("RGB", (16, 12))
    small.putdata([tuple(rng.randrange(256) for _ in range(3)) for _ in range(16 * 12)])
    picture = small.resize((width, height), Image.BICUBIC)
    # Objects with hard edges.
    draw = ImageDraw.Draw(picture)
    for _ in range(40):
        x, y = rng.randrange(width), rng.randrange(height)
        w, h = rng.randrange(width // 20, width // 4), rng.randrange(height // 20, height // 4)
        colour = tuple(rng.randrange(256) for _ in range(3))
        shape = draw.ellipse if rng.random() < 0.5 else draw.rectangle
        shape([x, y, x + w, y + h], fill=colour)
    picture = picture.filter(ImageFilter.GaussianBlur(1.5))
    # Sensor grain and fine texture.
    grain = Image.effect_noise((width, height), 10).convert("RGB")
    return ImageChops.add(picture, grain, scale=1.0, offset=-128)


def main():
    output, seed, width, height, quality = sys.argv[1], *map(int, sys.argv[2:6])
    picture = photo(seed, width, height)
    if sys.argv[6:] == ["gray"]:
        picture = picture.convert("L")
    picture.save(output, "JPEG", quality=quality, subsampling="4:2:0")


if __name__ == "__main__":
    main()
