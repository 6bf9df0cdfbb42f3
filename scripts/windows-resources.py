#!/usr/bin/env python3
"""Checks a compiled Windows resource file (.res) of a brix program.

Windows reads a program's version from the fixed part of its version resource
(VS_FIXEDFILEINFO), and its icon and manifest from resources of their own
types. This reads the .res that windres made from the program's resource
script and fails unless it holds: a version resource whose file and product
versions are the project's, the version texts to match, an icon group with its
images, and a manifest that is well-formed XML asking for common controls 6,
DPI awareness and asInvoker.

usage: windows-resources.py FILE.res MAJOR.MINOR.PATCH.TWEAK
"""

import struct
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def read_id(data, at):
    """A resource type or name: an ordinal (0xFFFF, n) or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, at)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(data):
    at = 0
    while at + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, p = read_id(data, at + 8)
        name, p = read_id(data, p)
        body = data[at + header : at + header + size]
        if size or kind:
            yield kind, name, body
        at += header + size
        at = (at + 3) & ~3


def node(block, at):
    """One node of a version resource: key, value bytes, whether text, length, children."""
    length, value_length, is_text = struct.unpack_from("<HHH", block, at)
    key, p = read_id(block, at + 6)
    p = (p + 3) & ~3
    value = block[p : p + (2 * value_length if is_text else value_length)]
    p = (p + len(value) + 3) & ~3
    children = []
    while p + 6 <= at + length:
        child = node(block, p)
        if child[3] == 0:
            break
        children.append(child)
        p = (p + child[3] + 3) & ~3
    return key, value, is_text, length, children


def version_strings(block):
    """The texts of the StringFileInfo tables: key -> value."""
    texts = {}
    for key, _value, _text, _length, tables in node(block, 0)[4]:
        if key != "StringFileInfo":
            continue
        for _table, _v, _t, _l, strings in tables:
            for name, value, _t2, _l2, _c in strings:
                text = value.decode("utf-16-le", errors="replace")
                texts[name] = text.split("\0", 1)[0]
    return texts


def main():
    path, version = sys.argv[1], sys.argv[2]
    parts = [int(x) for x in (version.split(".") + ["0"] * 4)[:4]]
    with open(path, "rb") as f:
        data = f.read()
    found = {}
    for kind, name, body in resources(data):
        found.setdefault(kind, []).append((name, body))
    problems = []

    if RT_VERSION not in found:
        problems.append("no version resource")
    else:
        block = found[RT_VERSION][0][1]
        at = block.find(struct.pack("<I", 0xFEEF04BD))
        if at < 0:
            problems.append("the version resource has no fixed file information")
        else:
            ms, ls, pms, pls = struct.unpack_from("<IIII", block, at + 8)
            file_version = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
            product_version = [pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF]
            if file_version != parts:
                problems.append(f"file version {file_version}, expected {parts}")
            if product_version != parts:
                problems.append(f"product version {product_version}, expected {parts}")
        texts = version_strings(block)
        for key in ("FileVersion", "ProductVersion"):
            if texts.get(key) != version:
                problems.append(f"{key} text {texts.get(key)!r}, expected {version!r}")
        for key in ("FileDescription", "ProductName", "OriginalFilename", "InternalName"):
            if not texts.get(key):
                problems.append(f"no {key} text")

    groups = found.get(RT_GROUP_ICON, [])
    if not groups:
        problems.append("no icon")
    else:
        count = struct.unpack_from("<HHH", groups[0][1], 0)[2]
        if count < 1 or len(found.get(RT_ICON, [])) < count:
            problems.append("the icon group lists images that are not there")

    manifests = found.get(RT_MANIFEST, [])
    if not manifests:
        problems.append("no manifest")
    else:
        name, body = manifests[0]
        if name != 1:
            problems.append(f"the manifest is resource {name!r}, Windows reads a program's from resource 1")
        try:
            root = ET.fromstring(body)
            text = ET.tostring(root, encoding="unicode")
            for need in ("Microsoft.Windows.Common-Controls", "asInvoker", "dpiAware"):
                if need not in text:
                    problems.append(f"the manifest does not mention {need}")
        except ET.ParseError as e:
            problems.append(f"the manifest is not well-formed XML: {e}")

    if problems:
        for p in problems:
            print(f"FAILED: {path}: {p}")
        return 1
    texts = version_strings(found[RT_VERSION][0][1])
    print(f"{path}: version {version}, \"{texts.get('FileDescription')}\", icon of {count} images, manifest")
    return 0


if __name__ == "__main__":
    sys.exit(main())
