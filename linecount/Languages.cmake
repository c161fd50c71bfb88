# The language table of -l: linecount/languages.toml turned into C++ at build time, and the
# classifier that uses it, compiled into appcore. The generator also writes the table in a
# canonical text form (languages.txt) that tests/linecount compares with the compiled table.
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)
set(NOLVEX_LANGUAGE_GEN_DIR ${CMAKE_BINARY_DIR}/generated/linecount)
set(NOLVEX_LANGUAGE_CANONICAL ${NOLVEX_LANGUAGE_GEN_DIR}/languages.txt)
add_custom_command(
  OUTPUT ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc ${NOLVEX_LANGUAGE_CANONICAL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NOLVEX_LANGUAGE_GEN_DIR}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_language_table.py
          ${PROJECT_SOURCE_DIR}/linecount/languages.toml
          ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc ${NOLVEX_LANGUAGE_CANONICAL}
  DEPENDS ${PROJECT_SOURCE_DIR}/linecount/languages.toml ${PROJECT_SOURCE_DIR}/tools/gen_language_table.py
  COMMENT "Generating the language table"
  VERBATIM)
# The rule lives in this directory and appcore in app/, so a target carries it across.
add_custom_target(language_table DEPENDS ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc)
add_dependencies(appcore language_table)
target_sources(appcore PRIVATE ${PROJECT_SOURCE_DIR}/linecount/Nolvex.Languages.cpp
  ${PROJECT_SOURCE_DIR}/linecount/Nolvex.LanguageScan.cpp ${PROJECT_SOURCE_DIR}/linecount/Nolvex.LanguageClassifier.cpp)
target_include_directories(appcore PRIVATE ${NOLVEX_LANGUAGE_GEN_DIR})
