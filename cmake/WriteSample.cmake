# Writes the sample game once per build tree for the tests that read it (the
# fixture SampleGame.Write): contentgen writes into a fresh folder beside the
# old one, which is replaced only once the whole game was written, so a failed
# run never leaves a half sample behind. A sample newer than contentgen and
# than every hand-written source is kept as it is.
#   cmake -DCONTENTGEN=... -DCONTENT=<content folder> -DOUT=<sample folder> -P WriteSample.cmake
# Without CONTENTGEN it only checks that a whole sample is in OUT.
set(stamp ${OUT}/.written)
if(NOT CONTENTGEN)
  if(NOT EXISTS ${stamp})
    message(FATAL_ERROR "no whole sample game in ${OUT}")
  endif()
  message(STATUS "the sample game in ${OUT} is whole")
  return()
endif()
if(EXISTS ${stamp} AND NOT ${CONTENTGEN} IS_NEWER_THAN ${stamp})
  file(GLOB_RECURSE sources ${CONTENT}/*)
  set(stale FALSE)
  foreach(f ${sources})
    if(${f} IS_NEWER_THAN ${stamp})
      set(stale TRUE)
      break()
    endif()
  endforeach()
  if(NOT stale)
    message(STATUS "the sample game in ${OUT} is up to date")
    return()
  endif()
endif()
file(REMOVE_RECURSE ${OUT}.new)
execute_process(COMMAND ${CONTENTGEN} --content ${CONTENT} ${OUT}.new RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "contentgen failed (${result})")
endif()
file(REMOVE_RECURSE ${OUT})
file(RENAME ${OUT}.new ${OUT})
file(TOUCH ${stamp})
