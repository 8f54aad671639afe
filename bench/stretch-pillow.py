#!/usr/bin/python3
"""The Pillow side of run-stretch.sh.

Usage: stretch-pillow.py make PPM          writes the 6000 x 4000 photograph-like
                                           picture of make-photo.py as a binary PPM
       stretch-pillow.py time PPM RUNS W H ...  times Image.resize(BOX) to each
                                           W x H, one thread, and prints the median
                                           milliseconds of each, one per line
"""
import importlib.util
import os
import statistics
import sys
import time

from PIL import Image


def make(path):
    here = os.path.dirname(os.path.abspath(__file__))
    module_spec = importlib.util.spec_from_file_location("make_photo", os.path.join(here, "make-photo.py"))
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    module.photo(1, 6000, 4000).save(path)


def time_resizes(path, runs, sizes):
    picture = Image.open(path)
    picture.load()
    for width, height in sizes:
        picture.resize((width, height), Image.BOX)  # warm up
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            picture.resize((width, height), Image.BOX)
            times.append(time.perf_counter() - start)
        print(f"{statistics.median(times) * 1e3:.3f}")


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        numbers = list(map(int, sys.argv[4:]))
        time_resizes(sys.argv[2], int(sys.argv[3]), list(zip(numbers[::2], numbers[1::2])))


if __name__ == "__main__":
    main()
