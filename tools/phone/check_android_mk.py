#!/usr/bin/env python3
"""Checks that the phone's build (android/jni/Android.mk) builds the libgame.so that CMake builds.

    tools/phone/check_android_mk.py BUILD_DIR

BUILD_DIR is a CMake build folder of this repository configured with BUILD_JVM=ON (it has the
target gamelib, libgame.so). The check reads Android.mk with GNU make as ndk-build would
(ndk-build-stub.mk) and CMake's own account of the build (its file API), and fails when

  - a source CMake compiles into libgame.so is not compiled by Android.mk's module "game", unless
    it is desktop-only (DESKTOP_ONLY below), or Android.mk compiles a source CMake does not
    (a desktop-only file, or one that is gone);
  - a library CMake links into libgame.so (but the desktop window's GLFW) has no module
    (LOCAL_STATIC_LIBRARIES, LOCAL_SHARED_LIBRARIES, imported with import-module) or system
    library (LOCAL_LDLIBS) there;
  - an include folder of this repository, or a definition, that CMake compiles libgame.so's
    sources with is missing from LOCAL_C_INCLUDES or LOCAL_CFLAGS / LOCAL_CPPFLAGS.

It prints what is missing and exits with status 1; 0 when the two builds agree.
"""

import fnmatch
import json
import os
import re
import subprocess
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ANDROID_MK = os.path.join(ROOT, "android", "jni", "Android.mk")
STUB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ndk-build-stub.mk")
MODULE = "game"          # LOCAL_MODULE of libgame.so in Android.mk
CMAKE_TARGET = "gamelib"  # its CMake target

# Sources of the desktop host and the tests that CMake puts into libgame.so and the phone leaves
# out (Android.mk filters them out of its folders): the desktop host's surfaces and picture
# natives, the GLFW window and the headless EGL context.
DESKTOP_ONLY = [
    "android/jni/Desktop*Natives.cpp",
    "engine/platform/JniDesktop.cpp",
    "engine/platform/Glfw*.cpp",
    "engine/render/EglContext.cpp",
]
# Definitions and libraries only the desktop's window library (engine/platform/Glfw*.cpp) brings.
DESKTOP_ONLY_DEFINES = {"ENGINE_HAS_WINDOW"}
DESKTOP_ONLY_LIBRARIES = {"glfw"}

# Libraries the phone's C library (bionic) contains: nothing to link for them there.
BIONIC = {"c", "m", "dl", "rt", "pthread"}
# Imported module folders that hold a module of another name (one folder, several modules).
MODULE_FOLDERS = {"ssl": "openssl", "crypto": "openssl"}

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")


def fail_usage(message):
    print(f"check_android_mk: {message}", file=sys.stderr)
    sys.exit(2)


def relative(path):
    return os.path.relpath(os.path.normpath(path), ROOT)


def inside_repo(path):
    rel = relative(path)
    return rel != ".." and not rel.startswith(".." + os.sep)


def is_desktop_only(rel):
    return any(fnmatch.fnmatchcase(rel, pattern) for pattern in DESKTOP_ONLY)


# ---- Android.mk, as ndk-build reads it ----------------------------------------------------------

def read_android_mk():
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    result = subprocess.run(["make", "-s", "-f", STUB, f"ANDROID_MK={ANDROID_MK}"],
                            cwd=ROOT, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        fail_usage(f"make could not read {relative(ANDROID_MK)}:\n{result.stderr}")
    modules = defaultdict(dict)
    imports = []
    for line in result.stdout.splitlines():
        parts = line.split("|", 2)
        if len(parts) != 3:
            continue
        field, module, value = parts
        if field == "import":
            imports.append(value)
        else:
            modules[module][field] = value.split()
    if MODULE not in modules:
        fail_usage(f"{relative(ANDROID_MK)} defines no module {MODULE!r}")
    return modules[MODULE], imports


def android_sources(module):
    local_path = module["LOCAL_PATH"][0]
    sources = set()
    for src in module.get("LOCAL_SRC_FILES", []):
        path = src if os.path.isabs(src) else os.path.join(local_path, src)
        sources.add(relative(path))
    return sources


def android_includes(module):
    # LOCAL_C_INCLUDES are relative to the NDK project (android/), not to LOCAL_PATH.
    project = os.path.join(ROOT, "android")
    return {relative(p if os.path.isabs(p) else os.path.join(project, p))
            for p in module.get("LOCAL_C_INCLUDES", [])}


def android_defines(module):
    defines = set()
    for flag in module.get("LOCAL_CFLAGS", []) + module.get("LOCAL_CPPFLAGS", []):
        if flag.startswith("-D"):
            defines.add(flag[2:])
    return defines


# ---- CMake's libgame.so, from its file API ------------------------------------------------------

def read_codemodel(build_dir):
    query = os.path.join(build_dir, ".cmake", "api", "v1", "query", "codemodel-v2")
    os.makedirs(os.path.dirname(query), exist_ok=True)
    if not os.path.exists(query):
        open(query, "w").close()
    # Re-run the generator so the reply describes the build folder as it is now.
    result = subprocess.run(["cmake", build_dir], capture_output=True, text=True)
    if result.returncode != 0:
        fail_usage(f"cmake could not refresh {build_dir}:\n{result.stdout}{result.stderr}")
    reply = os.path.join(build_dir, ".cmake", "api", "v1", "reply")
    indexes = sorted(f for f in os.listdir(reply) if f.startswith("index-") and f.endswith(".json"))
    if not indexes:
        fail_usage(f"CMake wrote no file API reply in {reply}")
    with open(os.path.join(reply, indexes[-1])) as f:
        index = json.load(f)
    codemodel = next(o for o in index["objects"] if o["kind"] == "codemodel")
    with open(os.path.join(reply, codemodel["jsonFile"])) as f:
        model = json.load(f)
    configuration = model["configurations"][0]
    targets = {}
    for t in configuration["targets"]:
        with open(os.path.join(reply, t["jsonFile"])) as f:
            targets[t["id"]] = json.load(f)
    return targets


def cmake_libgame(targets, build_dir):
    by_name = {t["name"]: t for t in targets.values()}
    if CMAKE_TARGET not in by_name:
        fail_usage(f"the build folder has no target {CMAKE_TARGET!r} (configure it with -DBUILD_JVM=ON)")
    gamelib = by_name[CMAKE_TARGET]
    parts = [gamelib] + [targets[d["id"]] for d in gamelib.get("dependencies", [])
                         if targets[d["id"]]["type"] in ("STATIC_LIBRARY", "OBJECT_LIBRARY")]

    sources, includes, defines = set(), set(), set()
    for target in parts:
        for source in target.get("sources", []):
            if "compileGroupIndex" not in source or not source["path"].endswith(SOURCE_SUFFIXES):
                continue
            path = source["path"]
            sources.add(relative(path if os.path.isabs(path) else os.path.join(ROOT, path)))
        if is_desktop_only_target(target):
            continue
        for group in target.get("compileGroups", []):
            for inc in group.get("includes", []):
                # Folders of the repository, not generated ones in the build folder.
                path = os.path.normpath(inc["path"])
                if inside_repo(path) and os.path.commonpath([path, build_dir]) != build_dir:
                    includes.add(relative(path))
            for d in group.get("defines", []):
                name = d["define"].split("=", 1)[0]
                if not name.endswith("_EXPORTS") and name not in DESKTOP_ONLY_DEFINES:
                    defines.add(d["define"])

    libraries = set()
    own_archives = {os.path.basename(a["path"]) for t in targets.values() for a in t.get("artifacts", [])}
    for fragment in gamelib.get("link", {}).get("commandFragments", []):
        if fragment["role"] != "libraries":
            continue
        for word in fragment["fragment"].split():
            name = library_name(word)
            if name and os.path.basename(word) not in own_archives:
                libraries.add(name)
    return sources, libraries, includes, defines


def is_desktop_only_target(target):
    # A library made only of desktop-only sources (the GLFW window) does not shape the phone's flags.
    compiled = [s["path"] for s in target.get("sources", []) if "compileGroupIndex" in s]
    return bool(compiled) and all(is_desktop_only(relative(os.path.join(ROOT, p))) for p in compiled)


def library_name(word):
    if word.startswith("-Wl,"):
        return None
    if word == "-pthread":
        return "pthread"
    if word.startswith("-l"):
        return word[2:]
    m = re.match(r"lib(.+?)\.(so(\.[0-9.]+)?|a)$", os.path.basename(word))
    return m.group(1) if m else None


# ---- the comparison -----------------------------------------------------------------------------

def by_folder(paths, among=()):
    """One line per folder; a folder of which every source in `among` is listed is named alone."""
    folders = defaultdict(list)
    for p in sorted(paths):
        folders[os.path.dirname(p) or "."].append(os.path.basename(p))
    lines = []
    for folder, names in sorted(folders.items()):
        in_folder = sum(1 for p in among if (os.path.dirname(p) or ".") == folder)
        if len(names) > 1 and len(names) == in_folder:
            lines.append(f"    {folder}/: all {len(names)} sources of the folder")
        else:
            lines.append(f"    {folder}/: {' '.join(names)}")
    return lines


def main():
    if len(sys.argv) != 2:
        fail_usage("usage: check_android_mk.py BUILD_DIR")
    build_dir = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        fail_usage(f"{build_dir} is not a configured CMake build folder")

    module, imports = read_android_mk()
    targets = read_codemodel(build_dir)
    cmake_sources, cmake_libraries, cmake_includes, cmake_defines = cmake_libgame(targets, build_dir)

    mk = relative(ANDROID_MK)
    problems = []

    phone_sources = {s for s in cmake_sources if not is_desktop_only(s)}
    ndk_sources = android_sources(module)
    missing = phone_sources - ndk_sources
    if missing:
        problems.append(
            f"{mk} does not compile these sources, which CMake builds into libgame.so:\n"
            + "\n".join(by_folder(missing, phone_sources))
            + "\n  Add their folder to ENGINE_DIRS or GAME_DIRS there (or, for a desktop-only file,"
            + " filter it out there and add it to DESKTOP_ONLY in tools/phone/check_android_mk.py).")
    desktop = {s for s in ndk_sources if is_desktop_only(s)}
    if desktop:
        problems.append(f"{mk} compiles desktop-only sources, which the phone leaves out:\n"
                        + "\n".join(by_folder(desktop)))
    extra = ndk_sources - phone_sources - desktop
    if extra:
        problems.append(f"{mk} compiles sources that CMake does not build into libgame.so:\n"
                        + "\n".join(by_folder(extra)))

    modules = set(module.get("LOCAL_STATIC_LIBRARIES", []) + module.get("LOCAL_WHOLE_STATIC_LIBRARIES", [])
                  + module.get("LOCAL_SHARED_LIBRARIES", []))
    system = {f[2:] for f in module.get("LOCAL_LDLIBS", []) if f.startswith("-l")}
    linked = modules | system | BIONIC
    unlinked = sorted(lib for lib in cmake_libraries - DESKTOP_ONLY_LIBRARIES if lib not in linked)
    if unlinked:
        problems.append(
            f"{mk} links no module for these libraries, which CMake links into libgame.so: "
            + " ".join(unlinked)
            + f"\n  Add each to LOCAL_STATIC_LIBRARIES with its $(call import-module,...) (a system"
            + " library of the NDK: to LOCAL_LDLIBS as -l<name>).")
    unimported = sorted(m for m in modules if MODULE_FOLDERS.get(m, m) not in imports)
    if unimported:
        problems.append(f"{mk} names modules it never imports (no $(call import-module,...)): "
                        + " ".join(f"{m} (folder {MODULE_FOLDERS.get(m, m)})" for m in unimported))

    no_include = sorted(cmake_includes - android_includes(module))
    if no_include:
        problems.append(f"{mk} lacks these include folders (LOCAL_C_INCLUDES), which CMake compiles"
                        " libgame.so's sources with:\n" + "\n".join(f"    {p}/" for p in no_include))
    no_define = sorted(cmake_defines - android_defines(module))
    if no_define:
        problems.append(f"{mk} lacks these definitions (LOCAL_CPPFLAGS -D...), which CMake compiles"
                        " libgame.so's sources with: " + " ".join(no_define))

    if problems:
        print("The phone's build has drifted from CMake's libgame.so:\n")
        print("\n\n".join(problems))
        return 1
    print(f"{mk} builds what CMake builds into libgame.so: {len(ndk_sources)} sources, "
          f"libraries {' '.join(sorted(cmake_libraries - DESKTOP_ONLY_LIBRARIES))}; desktop-only left out: "
          f"{len(cmake_sources) - len(phone_sources)} sources.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
