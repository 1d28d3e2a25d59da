# The documentation site (docs/, Sphinx with MyST-Parser): the target docs builds it into
# <build>/docs-html, and two tests build it with warnings as errors (a missing page, image,
# reference, {repo} path or docstring markup fails) and check the relative links of the README
# and the pages. Its Python API and command-line reference come from the built kestrane module
# and kestrane-reference, so it needs both, and an uninstrumented module that Sphinx can import.
find_program(KESTRANE_SPHINX_BUILD sphinx-build)
if(NOT (KESTRANE_BUILD_CLI AND KESTRANE_BUILD_PYTHON) OR KESTRANE_SANITIZE
   OR CMAKE_CXX_FLAGS MATCHES "sanitize")
    return()
endif()
if(NOT KESTRANE_SPHINX_BUILD)
    message(STATUS "sphinx-build not found (python3-sphinx, python3-myst-parser): no docs target")
    return()
endif()

set(kestrane_docs_build
    ${KESTRANE_SPHINX_BUILD} -W --keep-going -q -b html
    -d ${CMAKE_BINARY_DIR}/docs-doctrees -D kestrane_build_dir=${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/docs ${CMAKE_BINARY_DIR}/docs-html)
set(kestrane_docs_links ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-doc-links.py
    ${CMAKE_SOURCE_DIR})

add_custom_target(docs
    COMMAND ${kestrane_docs_build}
    COMMAND ${kestrane_docs_links}
    COMMENT "Building the documentation site in ${CMAKE_BINARY_DIR}/docs-html"
    VERBATIM)
add_dependencies(docs kestrane_python kestrane-reference)

if(KESTRANE_BUILD_TESTS)
    add_test(NAME kestrane_docs_site COMMAND ${kestrane_docs_build})
    add_test(NAME kestrane_docs_links COMMAND ${kestrane_docs_links})
    set_tests_properties(kestrane_docs_site PROPERTIES LABELS docs TIMEOUT 600)
    set_tests_properties(kestrane_docs_links PROPERTIES LABELS docs)
endif()
