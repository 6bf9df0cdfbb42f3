#!/usr/bin/env python3
"""Prepares the Windows compile of every translation unit of a brix build.

Reads the build's compile_commands.json and writes, for each unit, a response
file for the MinGW-w64 compiler: the unit's own include folders and
definitions, UNICODE and _UNICODE, Qt's win32-g++ platform folder instead of
Linux's, and -fsyntax-only. Prints the response files, one a line.

moc's output depends on the preprocessor it ran under: a slot declared under
a platform condition exists in the Linux output and not in the Windows one (or
the other way round). So moc runs again here for every file the build's
AUTOMOC ran it for, with the Windows compiler's predefined macros, into a
mirror of each target's autogen folder; the units then read that mirror first.

usage: windows-units.py BUILD_DIR OUT_DIR CXX
"""

import json
import os
import re
import shlex
import subprocess
import sys


def windows_predefs(cxx, out_dir):
    """The Windows compiler's predefined macros, as moc_predefs.h holds Linux's."""
    path = os.path.join(out_dir, "moc_predefs_windows.h")
    text = subprocess.run([cxx, "-std=gnu++20", "-dM", "-E", "-x", "c++", os.devnull],
                          check=True, capture_output=True, text=True).stdout
    with open(path, "w") as f:
        f.write(text)
    return path


def moc_needed(path, macros):
    """AUTOMOC's test: a moc macro at the start of a line."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    pattern = r"(^|\n)[ \t]*(" + "|".join(map(re.escape, macros)) + r")([^a-zA-Z0-9_]|$)"
    return re.search(pattern, text) is not None


def windows_include(path):
    """Linux's platform folder of Qt becomes Windows', the host's C++ library goes."""
    if path.rstrip("/").endswith("/mkspecs/linux-g++"):
        return path.rstrip("/")[: -len("linux-g++")] + "win32-g++"
    if re.match(r"^/usr/include/(x86_64-linux-gnu/)?c\+\+/", path):
        return None
    return path


def run_moc(info, mirror, predefs):
    """moc for Windows into `mirror`, with the paths the build's AUTOMOC uses."""
    moc = info["QT_MOC_EXECUTABLE"]
    args = ["--include", predefs]
    for inc in info.get("MOC_INCLUDES", []):
        inc = windows_include(inc)
        if inc:
            args.append("-I" + inc)
    for d in info.get("MOC_DEFINITIONS", []) + ["UNICODE", "_UNICODE"]:
        args.append("-D" + d)
    args += info.get("MOC_OPTIONS", [])
    macros = info.get("MOC_MACRO_NAMES", ["Q_OBJECT", "Q_GADGET", "Q_NAMESPACE"])
    jobs = []
    for entry in info.get("HEADERS", []):
        header, flags, output = entry[0], entry[1], entry[2]
        if "M" in flags and output and moc_needed(header, macros):
            jobs.append((header, os.path.join(mirror, output)))
    for entry in info.get("SOURCES", []):
        source, flags = entry[0], entry[1]
        if "M" in flags and moc_needed(source, macros):
            name = os.path.splitext(os.path.basename(source))[0] + ".moc"
            jobs.append((source, os.path.join(mirror, "include", name)))
    failed = False
    for source, output in jobs:
        os.makedirs(os.path.dirname(output), exist_ok=True)
        done = subprocess.run([moc] + args + [source, "-o", output], capture_output=True, text=True)
        if done.returncode != 0:
            sys.stderr.write(f"moc for Windows failed on {source}:\n{done.stdout}{done.stderr}")
            failed = True
    # The list of moc outputs compiled as one unit, as the build has it.
    compilation = info.get("MOC_COMPILATION_FILE")
    if compilation and os.path.exists(compilation):
        with open(compilation) as f:
            text = f.read()
        with open(os.path.join(mirror, os.path.basename(compilation)), "w") as f:
            f.write(text)
    return not failed, len(jobs)


def unit_arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def main():
    build_dir, out_dir, cxx = (os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2]), sys.argv[3])
    os.makedirs(out_dir, exist_ok=True)
    predefs = windows_predefs(cxx, out_dir)

    # Every autogen folder of the build, mirrored with Windows moc output.
    mirrors = {}
    ok = True
    mocs = 0
    for root, _dirs, files in os.walk(build_dir):
        if root.startswith(out_dir):
            continue
        if "AutogenInfo.json" in files:
            with open(os.path.join(root, "AutogenInfo.json")) as f:
                info = json.load(f)
            autogen = info["BUILD_DIR"]
            mirror = os.path.join(out_dir, "moc", os.path.relpath(autogen, build_dir))
            os.makedirs(os.path.join(mirror, "include"), exist_ok=True)
            good, count = run_moc(info, mirror, predefs)
            ok = ok and good
            mocs += count
            mirrors[autogen] = mirror

    def mirrored(path):
        for autogen, mirror in mirrors.items():
            if path == autogen or path.startswith(autogen + "/"):
                return mirror + path[len(autogen):]
        return None

    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        units = json.load(f)
    rsp_dir = os.path.join(out_dir, "units")
    os.makedirs(rsp_dir, exist_ok=True)
    listed = []
    for n, entry in enumerate(units):
        argv = unit_arguments(entry)
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        windows_source = mirrored(source) or source
        out = ["-fsyntax-only", "-DUNICODE", "-D_UNICODE"]
        i = 1
        while i < len(argv):
            a = argv[i]
            value = None
            if a in ("-I", "-isystem", "-D", "-U", "-include", "-iquote") and i + 1 < len(argv):
                value = argv[i + 1]
                i += 2
                flag = a
            else:
                i += 1
                flag = None
                for p in ("-I", "-isystem", "-D", "-U", "-iquote"):
                    if a.startswith(p) and len(a) > len(p) and not (p == "-I" and a.startswith("-isystem")):
                        flag, value = p, a[len(p):]
                        break
                if flag is None:
                    # The language and the warnings travel; code generation,
                    # outputs and the host's -fPIC do not.
                    if a.startswith("-std=") or (a.startswith("-W") and a[:4] not in ("-Wl,", "-Wa,", "-Wp,")):
                        out.append(a)
                    continue
            if flag in ("-I", "-isystem", "-iquote"):
                path = os.path.realpath(os.path.join(entry["directory"], value))
                mirror = mirrored(path)
                if mirror:
                    out += [flag, mirror]  # the Windows moc output first, uic's output after it
                path = windows_include(path)
                if path:
                    out += [flag, path]
            elif flag == "-include":
                out += [flag, mirrored(value) or value]
            else:
                out += [flag, value]
        out.append(windows_source)
        rsp = os.path.join(rsp_dir, f"{n:04d}.rsp")
        with open(rsp, "w") as f:
            f.write("\n".join(shlex.quote(a) for a in out) + "\n")
        listed.append(rsp)
    sys.stderr.write(f"{len(listed)} units, moc run for Windows on {mocs} files\n")
    for rsp in listed:
        print(rsp)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
