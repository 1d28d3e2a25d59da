"""The module's functions as Python functions: their signatures are those of the stubs in
_core.pyi (names, defaults and types), so that help() and editors show them, and a keyword that
does not exist is a TypeError that suggests the nearest one, as Python's own functions raise it."""

import ast
import difflib
import functools
import inspect
import pathlib

_STUBS = pathlib.Path(__file__).with_name("_core.pyi")


@functools.cache
def _stub_signatures():
    """Each stub function's signature, its annotations kept as the stub writes them; the stubs are
    parsed once, at import, however many functions take their signatures."""
    tree = ast.parse(_STUBS.read_text(encoding="utf-8"))
    # The stubs name the tables' rows once (_Method = Literal[...]); help() shows the names.
    aliases = {node.targets[0].id: node.value for node in tree.body
               if isinstance(node, ast.Assign) and isinstance(node.value, ast.Subscript)
               and getattr(node.value.value, "id", None) == "Literal"}
    tree = _Expand(aliases).visit(tree)
    signatures = {}
    for node in tree.body:
        if not isinstance(node, ast.FunctionDef):
            continue
        arguments = node.args
        parameters = []
        positional = arguments.posonlyargs + arguments.args
        defaults = [inspect.Parameter.empty] * (len(positional) - len(arguments.defaults))
        defaults += [ast.literal_eval(d) for d in arguments.defaults]
        kinds = [inspect.Parameter.POSITIONAL_ONLY] * len(arguments.posonlyargs)
        kinds += [inspect.Parameter.POSITIONAL_OR_KEYWORD] * len(arguments.args)
        for argument, default, kind in zip(positional, defaults, kinds):
            parameters.append(_parameter(argument, kind, default))
        for argument, default in zip(arguments.kwonlyargs, arguments.kw_defaults):
            value = inspect.Parameter.empty if default is None else ast.literal_eval(default)
            parameters.append(_parameter(argument, inspect.Parameter.KEYWORD_ONLY, value))
        returns = ast.unparse(node.returns) if node.returns else inspect.Signature.empty
        signatures[node.name] = inspect.Signature(parameters, return_annotation=returns)
    return signatures


class _Expand(ast.NodeTransformer):
    """Each alias of a Literal replaced by the Literal."""

    def __init__(self, aliases):
        self.aliases = aliases

    def visit_Name(self, node):
        return self.aliases.get(node.id, node)


def _parameter(argument, kind, default):
    annotation = ast.unparse(argument.annotation) if argument.annotation else inspect.Parameter.empty
    return inspect.Parameter(argument.arg, kind, default=default, annotation=annotation)


def _unexpected(name, signature, keyword):
    message = f"{name}() got an unexpected keyword argument '{keyword}'"
    close = difflib.get_close_matches(keyword, list(signature.parameters), n=1, cutoff=0.6)
    if close:
        message += f"; did you mean '{close[0]}'?"
    return TypeError(message)


def with_signature(function, adapt=None):
    """function (from _core) under its stub's signature. adapt, if given, turns the bound
    arguments' values into what function takes before the call."""
    name = function.__name__
    signature = _stub_signatures()[name]
    # pybind11's first docstring line is its own rendering of the signature; help() shows ours.
    doc = function.__doc__ or ""
    if doc.startswith(name + "("):
        doc = doc.split("\n", 1)[1] if "\n" in doc else ""

    @functools.wraps(function)
    def call(*args, **kwargs):
        for keyword in kwargs:
            if keyword not in signature.parameters:
                raise _unexpected(name, signature, keyword)
        bound = signature.bind(*args, **kwargs)
        if adapt:
            adapt(bound.arguments)
        return function(*bound.args, **bound.kwargs)

    call.__signature__ = signature
    call.__doc__ = doc.strip("\n")
    call.__module__ = "kestrane"
    del call.__wrapped__  # help() would show the compiled function's signature instead
    return call
