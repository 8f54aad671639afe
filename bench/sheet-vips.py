#!/usr/bin/python3
"""The in-process libvips contender of the sheet benchmark: each picture made a
thumbnail that fits the box (shrink-on-load, never enlarged), joined one below
the other centred on white with the margin between them, and the sheet saved as
one JPEG, all in one process, where libvips runs the pipeline on its own
threads. Debian packages libvips without Python bindings, so libvips' C
interface is called through ctypes.

Usage: sheet-vips.py BOX MARGIN QUALITY OUTPUT PICTURE...
"""
import ctypes
import sys

VIPS_SIZE_DOWN = 2  # VipsSize: only ever shrink
VIPS_DIRECTION_VERTICAL = 1  # VipsDirection
VIPS_ALIGN_CENTRE = 1  # VipsAlign

vips = ctypes.CDLL("libvips.so.42")
gobject = ctypes.CDLL("libgobject-2.0.so.0")
vips.vips_error_buffer.restype = ctypes.c_char_p
vips.vips_array_double_new.restype = ctypes.c_void_p
vips.vips_array_double_new.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_int]
vips.vips_area_unref.argtypes = [ctypes.c_void_p]
gobject.g_object_unref.argtypes = [ctypes.c_void_p]


def check(status):
    if status != 0:
        sys.exit("sheet-vips.py: " + vips.vips_error_buffer().decode(errors="replace"))


def thumbnail(path, box):
    image = ctypes.c_void_p()
    check(vips.vips_thumbnail(ctypes.c_char_p(path.encode()), ctypes.byref(image),
                              ctypes.c_int(box), b"height", ctypes.c_int(box),
                              b"size", ctypes.c_int(VIPS_SIZE_DOWN), None))
    return image


def join_below(top, bottom, margin, white):
    joined = ctypes.c_void_p()
    check(vips.vips_join(top, bottom, ctypes.byref(joined), ctypes.c_int(VIPS_DIRECTION_VERTICAL),
                         b"expand", ctypes.c_int(1), b"shim", ctypes.c_int(margin),
                         b"background", ctypes.c_void_p(white),
                         b"align", ctypes.c_int(VIPS_ALIGN_CENTRE), None))
    return joined


def main():
    box, margin, quality = map(int, sys.argv[1:4])
    output, paths = sys.argv[4], sys.argv[5:]
    check(vips.vips_init(sys.argv[0].encode()))
    white = vips.vips_array_double_new((ctypes.c_double * 3)(255, 255, 255), 3)
    sheet = thumbnail(paths[0], box)
    for path in paths[1:]:
        picture = thumbnail(path, box)
        joined = join_below(sheet, picture, margin, white)
        gobject.g_object_unref(sheet)
        gobject.g_object_unref(picture)
        sheet = joined
    check(vips.vips_jpegsave(sheet, ctypes.c_char_p(output.encode()), b"Q", ctypes.c_int(quality),
                             None))
    gobject.g_object_unref(sheet)
    vips.vips_area_unref(white)


if __name__ == "__main__":
    main()
