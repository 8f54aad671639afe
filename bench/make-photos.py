#!/usr/bin/python3
"""Writes photograph-like JPEG files for the sheet benchmark: smooth colour
fields with edges, shapes and fine grain, as a camera gives them.

Usage: make-photos.py FOLDER COUNT WIDTH HEIGHT QUALITY
Each file is FOLDER/photoN.jpg, 4:2:0, made from a fixed seed.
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
    folder, count, width, height, quality = sys.argv[1], *map(int, sys.argv[2:6])
    for index in range(1, count + 1):
        photo(index, width, height).save(
            f"{folder}/photo{index}.jpg", quality=quality, subsampling="4:2:0")


if __name__ == "__main__":
    main()
