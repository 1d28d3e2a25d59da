"""The keywords against the option table: every row the module offers is a keyword of its function,
with the row's default and a paragraph of the function's docstring; the stubs say the same."""

import ast
import inspect
import pathlib
import re

import pytest

import kestrane
from kestrane import _core

# Where the module offers each row. summarize calls the Boltzmann temperature just temperature:
# it has no gas to confuse it with.
PLACES = {
    "cross_section": {name: None for name in (
        "method", "gas", "potential", "temperature", "average", "area", "angles", "steps",
        "gas-radius", "radii", "alpha", "beta", "point-set", "precision", "directions",
        "trajectories", "seed", "charge-distribution", "charge", "threads")},
    "read": {name: None for name in (
        "frames", "xyz-format", "energy-unit", "charges", "all-gaussian-tables", "no-hydrogens",
        "no-water", "keep-water", "no-hetero", "chains", "max-file-size")},
    "mobility": {name: None for name in (
        "sigma", "ion-mass", "gas-mass", "temperature", "pressure", "charge")},
    "summarize": {"boltzmann-temperature": "temperature"},
}
# Keywords that are the module's own, of no row.
OWN_KEYWORDS = {"structure", "keep_areas", "path", "sigmas", "energies"}

ROWS = {row["name"]: row for row in _core._options()}
PLACED = [(function, name, keyword or ROWS[name]["keyword"])
          for function, rows in PLACES.items() for name, keyword in rows.items()]
REQUIRED = object()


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


def signature(function_name):
    # pybind11 puts the compiled function's signature on its docstring's first line.
    return parameters(getattr(_core, function_name).__doc__.splitlines()[0])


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


@pytest.mark.parametrize("function", PLACES)
def test_every_keyword_is_a_row_or_the_modules_own(function):
    keywords = set(signature(function))
    placed = {keyword for place, _, keyword in PLACED if place == function}
    assert keywords - placed <= OWN_KEYWORDS
    assert placed <= keywords


@pytest.mark.parametrize("function,name,keyword", PLACED, ids=[p[1] for p in PLACED])
def test_a_keyword_defaults_to_its_row_and_its_docstring_says_so(function, name, keyword):
    row = ROWS[name]
    default = signature(function)[keyword]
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


@pytest.mark.parametrize("function", PLACES)
def test_the_stubs_have_the_keywords_and_defaults(function):
    assert stub_signature(function) == signature(function)


@pytest.mark.parametrize("name", ROWS)
def test_a_rows_help_is_spelt_in_keywords(name, in_keywords):
    assert ROWS[name]["keyword_help"] == in_keywords(ROWS[name]["help"])


@pytest.mark.parametrize("function", PLACES)
def test_the_functions_show_the_stubs_signatures_and_suggest_a_keyword(function):
    shown = inspect.signature(getattr(kestrane, function))
    assert {name: p.default if p.default is not p.empty else REQUIRED
            for name, p in shown.parameters.items()} == signature(function)
    doc = getattr(kestrane, function).__doc__
    assert "handle" not in str(shown) and not doc.startswith(function + "(")
    keyword = next(name for name in shown.parameters if name not in ("sigma", "sigmas", "path",
                                                                      "structure"))
    typo = keyword[:-1] + ("x" if keyword[-1] != "x" else "y")
    with pytest.raises(TypeError, match=rf"^{function}\(\) got an unexpected keyword argument "
                                        rf"'{typo}'; did you mean '{keyword}'\?$"):
        getattr(kestrane, function)(None, **{typo: 1})
