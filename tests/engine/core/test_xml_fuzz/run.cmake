# Runs the reader's fuzzer for a fixed number of inputs from a fresh working
# corpus (the seeds stay untouched). Any crash, leak, sanitizer report or
# input slower than the per-input limit fails the test.
#   cmake -DFUZZER=... -DWORK=... -DSEEDS=... -DDICT=... -DRUNS=... -P run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096 -timeout=60 -rss_limit_mb=2048
          -dict=${DICT} -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1
          ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the XML reader's fuzzer failed (${result}); the input is in ${WORK}/artifacts")
endif()
