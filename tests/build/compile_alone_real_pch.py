#!/usr/bin/env python3
"""scripts/compile-alone, with the real build's command of a library: a file that uses QDir but
includes only <QString> compiles in the library's unit, where the precompiled header brings QDir,
and compile-alone fails it and names it; the file with its own #include <QDir> passes.

The planted file is compiled with the command of a unit of TamselCore from the build's
compile_commands.json (its flags, include folders and precompiled header), handed to compile-alone
through a compile_commands.json of its own, so nothing is written into the tree or the build.

Usage: compile_alone_real_pch.py <source tree> <build folder>
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile

TARGET = "TamselCore"
USES_QDIR = "#include <QString>\n\nQString {name}() {{ return QDir::homePath(); }}\n"


def unit_command(build):
    """A unit of the target in the build: (directory, arguments, the unit file)."""
    for entry in json.loads((build / "compile_commands.json").read_text()):
        args = entry.get("arguments") or shlex.split(entry["command"])
        if f"CMakeFiles/{TARGET}.dir/Unity/" in entry["file"] and "-include" in args:
            return entry["directory"], args, str(pathlib.Path(entry["directory"], entry["file"]))
    return None


def main():
    if len(sys.argv) != 3:
        print(f"usage: {sys.argv[0]} <source tree> <build folder>", file=sys.stderr)
        return 2
    check = pathlib.Path(sys.argv[1], "scripts", "compile-alone")
    found = unit_command(pathlib.Path(sys.argv[2]))
    if found is None:
        print(f"the build compiles no unit of {TARGET} with a precompiled header")
        return 1
    directory, args, unit = found
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        planted, own = folder / "Planted.cpp", folder / "PlantedOwn.cpp"
        planted.write_text(USES_QDIR.format(name="planted"))
        own.write_text("#include <QDir>\n" + USES_QDIR.format(name="plantedOwn"))
        fake_unit = folder / "build" / "CMakeFiles" / f"{TARGET}.dir" / "Unity" / "unity_0_cxx.cxx"
        fake_unit.parent.mkdir(parents=True)
        fake_unit.write_text(f'#include "{planted}"\n#include "{own}"\n')
        fake_args = [str(fake_unit) if arg == unit or pathlib.Path(directory, arg) == pathlib.Path(unit) else arg
                     for arg in args]
        # In its unit, with the precompiled header, the planted file compiles.
        in_unit, skip = ["-fsyntax-only"], False
        for arg in fake_args:  # no object and no dependency file written into the build
            if not skip and arg not in ("-c", "-MD", "-o", "-MT", "-MF"):
                in_unit.insert(-1, arg)
            skip = arg in ("-o", "-MT", "-MF") and not skip
        done = subprocess.run(in_unit, cwd=directory, capture_output=True, text=True)
        if done.returncode != 0:
            print(f"the planted file does not compile in its unit:\n{done.stdout}{done.stderr}")
            return 1
        (folder / "build" / "compile_commands.json").write_text(json.dumps(
            [{"directory": directory, "file": str(fake_unit), "command": shlex.join(fake_args)}]))
        alone = [str(check), "--build", str(folder / "build")]
        done = subprocess.run(alone + [str(own)], capture_output=True, text=True)
        if done.returncode != 0:
            print(f"a file that includes what it uses failed:\n{done.stdout}{done.stderr}")
            return 1
        done = subprocess.run(alone + [str(planted)], capture_output=True, text=True)
        out = done.stdout + done.stderr
        if done.returncode == 0:
            print(f"a file that needs the precompiled header passed:\n{out}")
            return 1
        if "Planted.cpp does not compile on its own" not in out or "QDir" not in out:
            print(f"the file or what it misses was not named:\n{out}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
