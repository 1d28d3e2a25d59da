# Sphinx configuration of Kestrane's documentation site (MyST Markdown).
#
# The Python API and the command-line reference are made from the built programs, so the build
# needs a build folder holding the kestrane module (target kestrane_python) and kestrane-reference:
#     sphinx-build -W --keep-going -b html -D kestrane_build_dir=build docs build/docs-html
# or KESTRANE_BUILD_DIR=build in the environment; `cmake --build build --target docs` does it.
import os
import re
import sys

docs_dir = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(docs_dir, "_ext"))

with open(os.path.join(docs_dir, "..", "CMakeLists.txt"), encoding="utf-8") as cmake_file:
    release = re.search(r"project\(Kestrane VERSION ([0-9.]+)", cmake_file.read()).group(1)
version = release
project = "Kestrane"
author = "The Kestrane authors"
copyright = "The Kestrane authors, Apache License 2.0"

extensions = ["myst_parser", "sphinx.ext.autodoc", "kestrane_docs"]
source_suffix = {".md": "markdown"}
root_doc = "index"
exclude_patterns = ["_build", "_ext"]
myst_enable_extensions = ["deflist", "colon_fence", "dollarmath"]
myst_heading_anchors = 3

autodoc_member_order = "bysource"
autodoc_typehints = "signature"

highlight_language = "none"
smartquotes = False  # options are written --name
html_theme = "alabaster"
html_title = f"Kestrane {release}"
html_static_path = []
