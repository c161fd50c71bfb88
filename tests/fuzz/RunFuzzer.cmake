# Runs one fuzzer for SECONDS on WORK/corpus, a copy of SEEDS that keeps what earlier runs
# found; crash, leak and timeout inputs land in WORK. The log goes to WORK/fuzz.log and
# its end is shown when the fuzzer reports a finding.
# cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DSECONDS=... -DMAX_LEN=... -P RunFuzzer.cmake
file(MAKE_DIRECTORY ${WORK}/corpus)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus
  WORKING_DIRECTORY ${WORK}
  OUTPUT_FILE ${WORK}/fuzz.log
  ERROR_FILE ${WORK}/fuzz.log
  RESULT_VARIABLE result)
file(SIZE ${WORK}/fuzz.log size)
if(NOT result EQUAL 0)
  set(offset 0)
  if(size GREATER 8000)
    math(EXPR offset "${size} - 8000")
  endif()
  file(READ ${WORK}/fuzz.log tail OFFSET ${offset})
  message(FATAL_ERROR "${FUZZER} failed (${result}); log ${WORK}/fuzz.log, inputs in ${WORK}:\n${tail}")
endif()
file(READ ${WORK}/fuzz.log log)
string(REGEX MATCH "Done [0-9]+ runs in [0-9]+ second" done "${log}")
message(STATUS "${FUZZER}: ${done}s, no finding")
