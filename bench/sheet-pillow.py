#!/usr/bin/python3
"""The Pillow contender of the sheet benchmark: reduced JPEG decode (draft),
box-filter reduction into the square box, pictures stacked centred on white
with a margin between them, one JPEG at the given quality.

Usage: sheet-pillow.py BOX MARGIN QUALITY OUTPUT PICTURE...
"""
import sys

from PIL import Image


def fitted(width, height, box):
    if width <= box and height <= box:
        return width, height
    if box * height < box * width:  # the width binds
        return box, max(1, box * height // width)
    return max(1, box * width // height), box


def main():
    # The benchmark's largest pictures are far beyond what Pillow's guard
    # against decompression bombs lets through by default.
    Image.MAX_IMAGE_PIXELS = None
    box, margin, quality = map(int, sys.argv[1:4])
    output, paths = sys.argv[4], sys.argv[5:]
    pictures = []
    for path in paths:
        picture = Image.open(path)
        size = fitted(*picture.size, box)
        picture.draft("RGB", size)
        pictures.append(picture.convert("RGB").resize(size, Image.BOX))
    width = max(p.width for p in pictures)
    height = sum(p.height for p in pictures) + margin * (len(pictures) - 1)
    sheet = Image.new("RGB", (width, height), "white")
    top = 0
    for picture in pictures:
        sheet.paste(picture, ((width - picture.width) // 2, top))
        top += picture.height + margin
    sheet.save(output, quality=quality, subsampling="4:2:0")


if __name__ == "__main__":
    main()
