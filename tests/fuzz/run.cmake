# Runs one reader's fuzzer for a fixed number of inputs from a fixed seed, on
# a fresh working corpus: the sample game's files of the reader's kinds
# (copied; the originals stay untouched) and the committed seeds, which hold
# the regression inputs. Any crash, leak, sanitizer report, input slower than
# the per-input limit or memory beyond the limits fails the test.
#   cmake -DFUZZER=... -DWORK=... -DSEEDS=... -DSAMPLE=... -DEXTENSIONS=a,b
#         -DMAX_LEN=... -DRUNS=<inputs on two processors> [-DDICT=...] -P run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/sample ${WORK}/artifacts)
string(REPLACE "," ";" extensions "${EXTENSIONS}")
set(n 0)
foreach(extension ${extensions})
  file(GLOB_RECURSE found ${SAMPLE}/*.${extension})
  foreach(f ${found})
    math(EXPR n "${n} + 1")
    file(COPY_FILE ${f} ${WORK}/sample/${n}.${extension})
  endforeach()
endforeach()
set(seed_dirs ${WORK}/sample)
if(EXISTS ${SEEDS})
  list(APPEND seed_dirs ${SEEDS})
endif()
set(dict_option)
if(DICT)
  set(dict_option -dict=${DICT})
endif()
# RUNS is two processors' share: a machine with more runs more inputs in the
# same time (ctest runs the fuzzers side by side).
execute_process(COMMAND nproc OUTPUT_VARIABLE processors OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT processors MATCHES "^[0-9]+$" OR processors LESS 2)
  set(processors 2)
endif()
math(EXPR runs "${RUNS} * ${processors} / 2")
string(TIMESTAMP started "%s")
# Leaks inside third-party libraries on damaged files are listed there.
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${here}/lsan.supp RQX_SAMPLE_FOLDER=${SAMPLE}
          ${FUZZER} -runs=${runs} -seed=1 -max_len=${MAX_LEN} -timeout=20 -rss_limit_mb=2048
          -malloc_limit_mb=1024 ${dict_option} -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1
          ${WORK}/corpus ${seed_dirs}
  RESULT_VARIABLE result)
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message(STATUS "${runs} inputs (${processors} processors) in ${seconds} s; ${n} sample files among the seeds")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer failed (${result}); the input is in ${WORK}/artifacts")
endif()
