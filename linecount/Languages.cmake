# The language table of -l: languages.toml turned into C++ at build time, and the classifier
# that uses it. The generator also writes the table in a canonical text form
# (languages.txt) that tests/linecount compares with the compiled table.
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)
# For benchmarks only: OFF builds the table without content rules ("-"), so that a run can
# be timed with and without detection by content (bench/content_rules.sh).
option(NOLVEX_CONTENT_RULES "Detect shared extensions by content (OFF: benchmarks only)" ON)
if(NOLVEX_CONTENT_RULES)
  set(NOLVEX_CONTENT_RULES_FILE ${CMAKE_CURRENT_SOURCE_DIR}/content_rules.toml)
else()
  set(NOLVEX_CONTENT_RULES_FILE -)
endif()
set(NOLVEX_LANGUAGE_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(NOLVEX_LANGUAGE_CANONICAL ${NOLVEX_LANGUAGE_GEN_DIR}/languages.txt CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc ${NOLVEX_LANGUAGE_CANONICAL}
         ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.ContentRuleTable.inc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NOLVEX_LANGUAGE_GEN_DIR}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/../tools/gen_language_table.py
          ${CMAKE_CURRENT_SOURCE_DIR}/languages.toml
          ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc ${NOLVEX_LANGUAGE_CANONICAL}
          ${NOLVEX_CONTENT_RULES_FILE} ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.ContentRuleTable.inc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/languages.toml ${CMAKE_CURRENT_SOURCE_DIR}/../tools/gen_language_table.py
          ${CMAKE_CURRENT_SOURCE_DIR}/content_rules.toml ${CMAKE_CURRENT_SOURCE_DIR}/../tools/content_rules.py
  COMMENT "Generating the language table"
  VERBATIM)
target_sources(linecount PRIVATE Nolvex.Languages.cpp Nolvex.ContentRules.cpp Nolvex.LanguageScan.cpp Nolvex.LanguageClassifier.cpp Nolvex.LanguageRules.cpp
  Nolvex.LanguageTally.cpp Nolvex.LanguageTotals.cpp Nolvex.LineAnnotator.cpp
  ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.LanguageTable.inc ${NOLVEX_LANGUAGE_GEN_DIR}/Nolvex.ContentRuleTable.inc)
if(NOLVEX_ISA STREQUAL x86)
  target_sources(linecount PRIVATE Nolvex.LanguageScan.Sse2.cpp Nolvex.LanguageScan.Avx2.cpp Nolvex.ContentScan.Avx2.cpp)
elseif(NOLVEX_ISA STREQUAL arm64)
  target_sources(linecount PRIVATE Nolvex.LanguageScan.Neon.cpp)
endif()
target_include_directories(linecount PRIVATE ${NOLVEX_LANGUAGE_GEN_DIR})
# The skip scans run a few cycles per 32 bytes, so where the linker happens to put them
# counts: builds that differed only in other files moved bench_languages by 25% (portable,
# plain text) and 2x (AVX2, plain text) with the same instructions run. At 64-byte
# alignment each scan sits at its fast placement in every build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(Nolvex.LanguageScan.cpp Nolvex.LanguageScan.Sse2.cpp Nolvex.LanguageScan.Avx2.cpp
    Nolvex.LanguageScan.Neon.cpp PROPERTIES COMPILE_OPTIONS -falign-functions=64)
endif()
