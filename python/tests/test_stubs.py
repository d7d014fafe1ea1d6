# The type stubs describe the module as built: the same public names; for each function the
# same parameters, in the same order, as the signature pybind11 puts in its docstring (or as
# Python gives it, for a function written in Python); the same properties of each class and
# the same fields of each dataclass.
import ast
import dataclasses
import inspect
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


def built_parameters(function):
    if inspect.isfunction(function):
        return list(inspect.signature(function).parameters)
    signature = function.__doc__.splitlines()[0]
    return re.findall(r"(\w+): ", signature[signature.index("("):])


def test_stub_parameters_are_the_module_parameters():
    for node in stub_tree().body:
        if not isinstance(node, ast.FunctionDef):
            continue
        args = node.args
        stub = [a.arg for a in args.posonlyargs + args.args + args.kwonlyargs]
        assert stub == built_parameters(getattr(equalg, node.name)), node.name


def test_stub_classes_have_the_module_fields():
    for node in stub_tree().body:
        if not isinstance(node, ast.ClassDef):
            continue
        built = getattr(equalg, node.name)
        if dataclasses.is_dataclass(built):
            stub = [n.target.id for n in node.body if isinstance(n, ast.AnnAssign)]
            assert stub == [f.name for f in dataclasses.fields(built)], node.name
        elif not issubclass(built, BaseException):
            stub = {n.name for n in node.body if isinstance(n, ast.FunctionDef)}
            properties = {name for name, value in vars(built).items()
                          if isinstance(value, property)}
            assert stub == properties, node.name
