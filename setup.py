# setup.py: the Python module for pip. CMake builds it, the target equalg_python as the
# program's own build makes it (for the Python running pip), and setuptools installs it with
# its type stubs beside it.
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


def version():
    """The version of the CMake project, the program's own."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(equalg VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DEQUALG_TESTS=OFF", f"-DPython_EXECUTABLE={sys.executable}"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        not_built = build / "python-module-not-built.txt"
        if not_built.exists():
            sys.exit(f"equalg: the Python module cannot be built: {not_built.read_text().strip()} "
                     "missing (apt-get install -y pybind11-dev python3-dev)")
        subprocess.run(["cmake", "--build", str(build), "--target", "equalg_python",
                        "--parallel", str(os.cpu_count() or 1)], check=True)
        built, = (build / "python/module").glob("equalg.*.so")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        shutil.copyfile(SOURCE / "python/equalg.pyi", target.parent / "equalg.pyi")


setup(version=version(),
      ext_modules=[Extension("equalg", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
