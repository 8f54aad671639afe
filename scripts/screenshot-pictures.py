#!/usr/bin/python3
"""Paints the four example photographs the screenshots load into the slots.

Usage: screenshot-pictures.py FOLDER. Writes slot1.jpg to slot4.jpg there:
camera-sized landscapes and a portrait, so the thumbnails show both fittings.
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw


def sky_and_hills(width, height, sky_top, sky_bottom, hill, sun):
    picture = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(picture)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(sky_top, sky_bottom))
        draw.line([(0, y), (width, y)], fill=colour)
    r = min(width, height) // 10
    draw.ellipse([width * 0.7 - r, height * 0.2 - r, width * 0.7 + r, height * 0.2 + r], fill=sun)
    points = [(0, height)]
    for x in range(0, width + 1, max(1, width // 64)):
        y = height * (0.62 + 0.12 * math.sin(x / width * 5.0) + 0.05 * math.sin(x / width * 17.0))
        points.append((x, y))
    points.append((width, height))
    draw.polygon(points, fill=hill)
    return picture


def product_on_table(width, height):
    picture = Image.new("RGB", (width, height), (236, 228, 214))
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, height * 0.7, width, height], fill=(150, 105, 70))
    cx, cy = width / 2, height * 0.52
    draw.ellipse([cx - width * 0.28, cy - height * 0.3, cx + width * 0.28, cy + height * 0.25],
                 fill=(200, 60, 50), outline=(120, 30, 25), width=max(2, width // 200))
    draw.rectangle([cx - width * 0.04, cy - height * 0.42, cx + width * 0.04, cy - height * 0.28],
                   fill=(90, 60, 40))
    return picture


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    sky_and_hills(1600, 1200, (40, 110, 210), (170, 210, 250), (50, 140, 60), (255, 230, 120)) \
        .save(folder / "slot1.jpg", quality=92)
    product_on_table(1200, 1600).save(folder / "slot2.jpg", quality=92)
    sky_and_hills(2048, 1152, (250, 150, 80), (90, 50, 120), (40, 40, 60), (255, 210, 90)) \
        .save(folder / "slot3.jpg", quality=92)
    product_on_table(800, 800).save(folder / "slot4.jpg", quality=92)


if __name__ == "__main__":
    main()
