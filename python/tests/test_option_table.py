"""The keywords against the option table: every row the module offers is a keyword of its function,
with the row's default and a paragraph of the function's docstring; the stubs say the same."""

import ast
import inspect
import pathlib
import re

import pytest

import kestrane
from kestrane import _core

# Where the module offers each row: the functions its row names. summarize calls the Boltzmann
# temperature just temperature: it has no gas to confuse it with.
FUNCTIONS = ("read", "cross_section", "mobility", "summarize")
RENAMED = {("summarize", "boltzmann-temperature"): "temperature"}
# Keywords that are the module's own, of no row.
OWN_KEYWORDS = {"structure", "keep_areas", "path", "sigmas", "energies"}

ROWS = {row["name"]: row for row in _core._options()}
PLACED = [(function, name, RENAMED.get((function, name), row["keyword"]))
          for name, row in ROWS.items() for function in row["functions"]]
REQUIRED = object()


@pytest.fixture
def water():
    return kestrane.Structure(["O", "H", "H"], [[0, 0, 0], [0.96, 0, 0], [-0.24, 0.93, 0]])


def parameters(signature_line):
    """A def line's parameters with their defaults (REQUIRED for none)."""
    function = ast.parse(f"def {signature_line}: pass").body[0]
    arguments = function.args
    positional = arguments.posonlyargs + arguments.args
    defaults = [REQUIRED] * (len(positional) - len(arguments.defaults)) + arguments.defaults
    found = {}
    for argument, default in zip(positional, defaults):
        found[argument.arg] = default
    for argument, default in zip(arguments.kwonlyargs, arguments.kw_defaults):
        found[argument.arg] = default if default is not None else REQUIRED
    return {name: default if default is REQUIRED else ast.literal_eval(default)
            for name, default in found.items()}


def compiled_line(function_name):
    # pybind11 puts the compiled function's signature on its docstring's first line.
    return getattr(_core, function_name).__doc__.splitlines()[0]


def stub_signature(function_name):
    stub = pathlib.Path(_core.__file__).with_name("_core.pyi").read_text()
    for node in ast.parse(stub).body:
        if isinstance(node, ast.FunctionDef) and node.name == function_name:
            return parameters(ast.unparse(node).split("def ", 1)[1].rsplit(":", 1)[0])
    raise AssertionError(f"_core.pyi has no {function_name}")


def python_default(row):
    text = row["default"]
    return {"integer": int, "real": float}.get(row["kind"], str)(text)


def test_the_rows_offered_to_python_are_the_rows_placed():
    offered = {name for name, row in ROWS.items() if "python" in row["front_ends"]}
    assert offered == {name for _, name, _ in PLACED}
    assert {function for function, _, _ in PLACED} == set(FUNCTIONS)


# The stubs are what help() and editors show: every row a function takes is a keyword of its stub,
# and every keyword of the stub is a row's or the module's own.
@pytest.mark.parametrize("function", FUNCTIONS)
def test_every_keyword_is_a_row_or_the_modules_own(function):
    keywords = set(stub_signature(function))
    placed = {keyword for place, _, keyword in PLACED if place == function}
    assert keywords - placed <= OWN_KEYWORDS
    assert placed <= keywords


@pytest.mark.parametrize("function,name,keyword", PLACED, ids=[p[1] for p in PLACED])
def test_a_keyword_defaults_to_its_row_and_its_docstring_says_so(function, name, keyword):
    row = ROWS[name]
    default = stub_signature(function)[keyword]
    if row["default"] is not None:
        # None: not given, so the row's default applies.
        assert default is None or default == python_default(row)
    doc = getattr(kestrane, function).__doc__
    paragraph = re.search(rf"^{keyword}: (.*(?:\n    .*)*)", doc, re.MULTILINE)
    assert paragraph, f"{function}'s docstring has no paragraph for {keyword}"
    text = " ".join(paragraph.group(1).split())
    assert row["range"] in text
    if row["default"] is not None and row["kind"] != "flag":
        assert f"default {python_default(row)!r}" in text
    assert "--" not in text  # command-line spelling


@pytest.mark.parametrize("function", FUNCTIONS)
def test_the_compiled_functions_take_the_stubs_keywords(function, water):
    line = compiled_line(function)
    if "**kwargs" not in line:
        assert parameters(line) == stub_signature(function)
        return
    # A function that walks its rows takes exactly their keywords, each None when not given.
    stub = stub_signature(function)
    given = {name: None for name, default in stub.items()
             if name not in OWN_KEYWORDS and default is not REQUIRED}
    getattr(_core, function)(water, **given)
    with pytest.raises(TypeError, match=rf"^{function}\(\) got an unexpected keyword argument "
                                        r"'log'$"):
        getattr(_core, function)(water, log="x.csv")


@pytest.mark.parametrize("name", ROWS)
def test_a_rows_help_is_spelt_in_keywords(name, in_keywords):
    assert ROWS[name]["keyword_help"] == in_keywords(ROWS[name]["help"])


@pytest.mark.parametrize("function", FUNCTIONS)
def test_the_functions_show_the_stubs_signatures_and_suggest_a_keyword(function):
    shown = inspect.signature(getattr(kestrane, function))
    assert {name: p.default if p.default is not p.empty else REQUIRED
            for name, p in shown.parameters.items()} == stub_signature(function)
    doc = getattr(kestrane, function).__doc__
    assert "handle" not in str(shown) and not doc.startswith(function + "(")
    keyword = next(name for name in shown.parameters if name not in ("sigma", "sigmas", "path",
                                                                      "structure"))
    typo = keyword[:-1] + ("x" if keyword[-1] != "x" else "y")
    with pytest.raises(TypeError, match=rf"^{function}\(\) got an unexpected keyword argument "
                                        rf"'{typo}'; did you mean '{keyword}'\?$"):
        getattr(kestrane, function)(None, **{typo: 1})


# Result's attributes are made from the result table's rows: the stub must name each of them, and
# nothing else, or editors would offer an attribute that is not there or miss one that is.
def test_the_results_attributes_are_the_stubs():
    made = {name for name, value in vars(_core.Result).items() if isinstance(value, property)}
    stub = ast.parse(pathlib.Path(_core.__file__).with_name("_core.pyi").read_text())
    result = next(node for node in stub.body
                  if isinstance(node, ast.ClassDef) and node.name == "Result")
    stubbed = {node.name for node in result.body if isinstance(node, ast.FunctionDef)
               and any(getattr(d, "id", None) == "property" for d in node.decorator_list)}
    assert made == stubbed
