# The type stubs describe the module as built: the same public names, and for each function
# the same parameters, in the same order, as the signature pybind11 puts in its docstring.
import ast
import re

import equalg

from conftest import SOURCE


def stub_tree():
    return ast.parse((SOURCE / "python/equalg.pyi").read_text())


def test_stub_names_are_the_module_names():
    names = {node.name for node in stub_tree().body
             if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    public = {name for name in dir(equalg) if not name.startswith("_")}
    assert names == public


def test_stub_parameters_are_the_module_parameters():
    for node in stub_tree().body:
        if not isinstance(node, ast.FunctionDef):
            continue
        args = node.args
        stub = [a.arg for a in args.posonlyargs + args.args + args.kwonlyargs]
        signature = getattr(equalg, node.name).__doc__.splitlines()[0]
        built = re.findall(r"(\w+): ", signature[signature.index("("):])
        assert stub == built, node.name
