"""Sphinx extension of Kestrane's documentation.

- Finds the build folder (`-D kestrane_build_dir=BUILD` or KESTRANE_BUILD_DIR) and puts its Python
  package on sys.path for autodoc, failing at once, with what to do, when the module is not built.
- ``{kestrane-reference} sigma`` (atoms, mobility, list, mpi, formats; methods, gases, potentials,
  radii): the Markdown page that the built kestrane-reference prints, made from the programs' own
  option declarations, the format table and the rows kestrane-cli list prints.
- The module's docstrings are plain text for help(): "name: text" lines with indented
  continuations, and doctest examples. They are turned into reStructuredText for autodoc (a list of
  the names, the examples as doctest blocks, rST's punctuation escaped); help() keeps them as
  they are.
- ``{repo}`path``: a link to a file or folder of the repository; a path that does not exist is a
  warning, so that the -W build fails when a file the text names moves away.
"""

import glob
import os
import re
import subprocess
import sys
from urllib.parse import quote

from docutils import nodes
from docutils.statemachine import StringList
from sphinx.errors import ConfigError
from sphinx.util import logging
from sphinx.util.docutils import SphinxDirective

logger = logging.getLogger(__name__)
REPOSITORY = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGES = (
    "sigma", "atoms", "mobility", "list", "mpi", "formats", "methods", "gases", "potentials", "radii"
)


def _find_build(app, config):
    build = config.kestrane_build_dir or os.environ.get("KESTRANE_BUILD_DIR", "")
    if not build:
        raise ConfigError(
            "no build folder: the Python API and the command-line reference come from the built "
            "programs. Build the targets kestrane_python and kestrane-reference, then pass "
            "-D kestrane_build_dir=BUILD (or set KESTRANE_BUILD_DIR=BUILD), or run "
            "`cmake --build BUILD --target docs`."
        )
    build = os.path.abspath(build)
    package = os.path.join(build, "python", "kestrane")
    if not glob.glob(os.path.join(package, "_core*.so")):
        raise ConfigError(
            f"the Python module kestrane is not built in {package}: "
            f"run `cmake --build {build} --target kestrane_python` first."
        )
    reference = os.path.join(build, "kestrane-reference")
    if not os.access(reference, os.X_OK):
        raise ConfigError(
            f"{reference} is not built: run `cmake --build {build} --target kestrane-reference` first."
        )
    sys.path.insert(0, os.path.join(build, "python"))
    try:
        import kestrane  # noqa: F401  (autodoc imports it again; a failure here says why)
    except ImportError as error:
        raise ConfigError(f"the kestrane module in {package} does not import: {error}") from error
    config.kestrane_reference_program = reference


class ReferenceDirective(SphinxDirective):
    required_arguments = 1
    has_content = False

    def run(self):
        page = self.arguments[0]
        if page not in PAGES:
            raise self.error(f"kestrane-reference: '{page}' is none of {', '.join(PAGES)}")
        program = self.config.kestrane_reference_program
        self.env.note_dependency(program)
        run = subprocess.run([program, page], capture_output=True, text=True, check=False)
        if run.returncode != 0:
            raise self.error(f"{program} {page} failed: {run.stderr.strip()}")
        container = nodes.container()
        lines = StringList(run.stdout.splitlines(), source=f"kestrane-reference {page}")
        self.state.nested_parse(lines, self.content_offset, container)
        return container.children


ITEM = re.compile(r"^([A-Za-z_][\w.]*(?:\(\))?): (.*)$")


def _escaped(text):
    """Plain text with the punctuation that rST would take as markup escaped."""
    text = re.sub(r"([*|`\\])", r"\\\1", text)
    return re.sub(r"(\w)_(?=\W|$)", r"\1\\_", text)


def plain_docstring_to_rst(lines):
    """The lines of a plain-text docstring as reStructuredText, in place."""
    blocks = []  # ("text" | "item" | "doctest", text), continuation lines joined
    for line in lines:
        stripped = line.strip()
        if not stripped:
            blocks.append(("blank", ""))
        elif stripped.startswith(">>>") or (
            stripped.startswith("...") and blocks and blocks[-1][0] == "doctest"
        ):
            blocks.append(("doctest", stripped))
        elif line.startswith(" ") and blocks and blocks[-1][0] in ("item", "text"):
            kind, text = blocks.pop()
            blocks.append((kind, text + " " + stripped))
        elif match := ITEM.match(stripped):
            blocks.append(("item", f"- ``{match[1]}``: {_escaped(match[2])}"))
        else:
            blocks.append(("text", _escaped(stripped)))
    out, previous = [], "blank"
    for kind, text in blocks:
        # Lists and doctest blocks stand apart from the paragraphs around them.
        if kind != "blank" and previous != "blank" and kind != previous:
            out.append("")
        out.append(text)
        previous = kind
    lines[:] = out + [""]


def _on_docstring(app, what, name, obj, options, lines):
    if name == "kestrane" or name.startswith("kestrane."):
        plain_docstring_to_rst(lines)


def repo_role(name, rawtext, text, lineno, inliner, options=None, content=None):
    path = text.strip()
    target = os.path.normpath(os.path.join(REPOSITORY, path))
    if not target.startswith(REPOSITORY) or not os.path.exists(target):
        env = inliner.document.settings.env
        logger.warning(f"{{repo}} names '{path}', which is not in the repository",
                       location=(env.docname, lineno))
    uri = "file://" + quote(target)
    reference = nodes.reference(rawtext, "", refuri=uri)
    reference += nodes.literal(path, path)
    return [reference], []


def setup(app):
    app.add_config_value("kestrane_build_dir", "", "env")
    app.add_config_value("kestrane_reference_program", "", "env")
    app.connect("config-inited", _find_build)
    app.add_directive("kestrane-reference", ReferenceDirective)
    app.add_role("repo", repo_role)
    app.connect("autodoc-process-docstring", _on_docstring)
    return {"parallel_read_safe": True, "parallel_write_safe": True}
