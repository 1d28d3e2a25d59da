"""kestrane.methods(), gases(), potentials(), radius_sets() and formats(): the same records as
kestrane-cli list KIND --format json, naming what the keywords and the stubs take."""

import ast
import json
import pathlib
import subprocess

import pytest

import kestrane
from kestrane import _core

LISTS = [
    ("methods", kestrane.methods),
    ("gases", kestrane.gases),
    ("potentials", kestrane.potentials),
    ("radii", kestrane.radius_sets),
    ("formats", kestrane.formats),
]


@pytest.mark.parametrize("kind,function", LISTS, ids=[kind for kind, _ in LISTS])
def test_each_list_is_the_command_lines(cli, kind, function):
    run = subprocess.run([cli, "list", kind, "--format", "json"], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stderr == ""
    records = function()
    assert isinstance(records, list) and records
    assert json.loads(run.stdout) == records
    # Key order too: a script that prints the records sees the same columns.
    assert [list(r) for r in json.loads(run.stdout)] == [list(r) for r in records]
    assert all(next(iter(record)) == "name" for record in records)


def _stub_literal(function_name, keyword):
    """The names a stub's Literal for a keyword allows, through the alias that names it."""
    stub = ast.parse(pathlib.Path(_core.__file__).with_name("_core.pyi").read_text())
    aliases = {node.targets[0].id: node.value for node in stub.body
               if isinstance(node, ast.Assign) and len(node.targets) == 1}
    for node in stub.body:
        if isinstance(node, ast.FunctionDef) and node.name == function_name:
            for argument in node.args.kwonlyargs:
                if argument.arg == keyword:
                    named = [aliases.get(n.id) for n in ast.walk(argument.annotation)
                             if isinstance(n, ast.Name)]
                    literal = next(n for node in [argument.annotation, *filter(None, named)]
                                   for n in ast.walk(node)
                                   if isinstance(n, ast.Subscript)
                                   and getattr(n.value, "id", None) == "Literal")
                    return [element.value for element in literal.slice.elts]
    raise AssertionError(f"no keyword {keyword} of {function_name} in the stub")


OPTIONS = {row["name"]: row for row in _core._options()}


@pytest.mark.parametrize("keyword,function", [
    ("method", kestrane.methods),
    ("gas", kestrane.gases),
    ("potential", kestrane.potentials),
])
def test_the_names_are_the_choices_of_the_keywords_and_the_stubs(keyword, function):
    names = [record["name"] for record in function()]
    assert names == OPTIONS[keyword]["choices"]
    assert names == _stub_literal("cross_section", keyword)


def _stub_literals():
    """Every Literal of the stubs, as the tuple of names it allows."""
    stub = pathlib.Path(_core.__file__).with_name("_core.pyi").read_text()
    return [tuple(element.value for element in node.slice.elts)
            if isinstance(node.slice, ast.Tuple) else (node.slice.value,)
            for node in ast.walk(ast.parse(stub))
            if isinstance(node, ast.Subscript) and getattr(node.value, "id", None) == "Literal"]


NAMED = [
    ("methods", kestrane.methods),
    ("gases", kestrane.gases),
    ("potentials", kestrane.potentials),
    ("radius_sets", kestrane.radius_sets),
]


# A row added to a table must reach every Literal that names its kind: one Literal that still
# lists the old names (a property, a record's field, a keyword) would tell editors the new row is
# wrong.
@pytest.mark.parametrize("kind,function", NAMED, ids=[kind for kind, _ in NAMED])
def test_every_literal_naming_a_kind_names_all_its_rows(kind, function):
    names = tuple(record["name"] for record in function())
    naming = [literal for literal in _stub_literals() if set(literal) & set(names)]
    assert naming, f"no Literal of the stubs names the {kind}"
    for literal in naming:
        assert literal == names


def test_the_radius_sets_are_the_names_radii_takes():
    names = [record["name"] for record in kestrane.radius_sets()]
    assert tuple(names) == kestrane.BUILT_IN_RADII
    assert names == _stub_literal("cross_section", "radii")
    assert all(record["source"] for record in kestrane.radius_sets())


def test_a_methods_record_says_what_it_needs_and_where_its_gases_lead():
    methods = {record["name"]: record for record in kestrane.methods()}
    gases = {record["name"]: record for record in kestrane.gases()}
    for name, method in methods.items():
        for gas in method["gases"]:
            assert name in gases[gas]["methods"]
        potential = method["defaults"]["potential"]
        assert (potential is not None) == ("potential" in method["needs"])
        if potential:
            for gas, default in potential.items():
                assert default == gases[gas]["default_potential"]
                assert default in gases[gas]["potentials"]
