#!/usr/bin/env python3
"""Prints the version resource of Windows PE files (DLL, .gau, EXE).

usage: pe-version.py [--require] FILE...

For each file: its fixed file and product version and the strings of every
StringFileInfo table. With --require, a file without a version resource, or
one whose table lacks ProductName, FileVersion or FileDescription, or whose
FileVersion string disagrees with the fixed one, makes the exit status 1.
Reads the file itself: no Windows, wine or resource compiler needed.
"""
import struct
import sys

RT_VERSION = 16
REQUIRED = ("ProductName", "FileVersion", "FileDescription")


class PeError(Exception):
    pass


def sections_and_resources(data):
    if data[:2] != b"MZ":
        raise PeError("not a PE file (no MZ header)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise PeError("not a PE file (no PE signature)")
    count, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    sections = []
    table = optional + optional_size
    for i in range(count):
        _, vsize, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        sections.append((rva, max(vsize, raw_size), raw))
    return sections, rsrc_rva, rsrc_size


def file_offset(sections, rva):
    for start, size, raw in sections:
        if start <= rva < start + size:
            return raw + rva - start
    raise PeError("address 0x%x lies in no section" % rva)


def version_blobs(data):
    sections, rsrc_rva, rsrc_size = sections_and_resources(data)
    if rsrc_rva == 0 or rsrc_size == 0:
        return []
    base = file_offset(sections, rsrc_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            yield name, target

    blobs = []
    for type_id, target in entries(0):
        if type_id != RT_VERSION or not target & 0x80000000:
            continue
        for _, name_dir in entries(target & 0x7FFFFFFF):
            for _, leaf in entries(name_dir & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                start = file_offset(sections, rva)
                blobs.append(data[start:start + size])
    return blobs


def align4(offset):
    return (offset + 3) & ~3


def parse_node(blob, offset):
    """One version-tree node: (key, value, children, end offset)."""
    length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
    end = offset + length
    cursor = offset + 6
    key_end = cursor
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[cursor:key_end].decode("utf-16-le")
    cursor = align4(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = blob[cursor:cursor + value_bytes]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    cursor = align4(cursor + value_bytes)
    children = []
    while cursor < end:
        child = parse_node(blob, cursor)
        children.append(child)
        cursor = align4(child[3])
    return key, value, children, end


def describe(path):
    """(lines to print, problems) for one file."""
    with open(path, "rb") as f:
        data = f.read()
    blobs = version_blobs(data)
    if not blobs:
        return [], ["has no version resource"]
    lines, problems = [], []
    key, fixed, children, _ = parse_node(blobs[0], 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52 or struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
        return [], ["version resource is malformed"]
    ms, ls, pms, pls = struct.unpack_from("<IIII", fixed, 8)
    file_version = "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    lines.append("  file version    %s" % file_version)
    lines.append("  product version %d.%d.%d.%d" % (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF))
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key != "StringFileInfo":
            continue
        for language, _, values, _ in tables:
            lines.append("  strings %s" % language)
            for name, text, _, _ in values:
                strings[name] = text
                lines.append("    %-16s %s" % (name, text))
    for name in REQUIRED:
        if not strings.get(name):
            problems.append("version resource has no %s" % name)
    if strings.get("FileVersion") and not file_version.startswith(strings["FileVersion"]):
        problems.append("FileVersion '%s' disagrees with the fixed version %s" % (strings["FileVersion"], file_version))
    return lines, problems


def main(argv):
    require = "--require" in argv
    paths = [a for a in argv if a != "--require"]
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    status = 0
    for path in paths:
        try:
            lines, problems = describe(path)
        except (OSError, PeError, struct.error, UnicodeDecodeError) as error:
            lines, problems = [], [str(error)]
        print("%s:" % path)
        for line in lines:
            print(line)
        for problem in problems:
            print("  %s" % problem)
            print("pe-version.py: %s: %s" % (path, problem), file=sys.stderr)
        if problems and require:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
