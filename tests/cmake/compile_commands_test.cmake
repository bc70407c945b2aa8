# Fails when a compile command of the build defines a macro that holds the source or the build tree's
# path. Such an object differs between two clones of the same commit, so a compiler cache shared by
# them compiles it again; tests and benchmarks read these paths at run time instead
# (tests/support/build_paths.h).
#
#   cmake -DCOMMANDS=build/compile_commands.json -DSOURCE=<source tree> -DBUILD=<build tree> -P compile_commands_test.cmake
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
if(count EQUAL 0)
  message(FATAL_ERROR "${COMMANDS} holds no compile command")
endif()
math(EXPR last "${count} - 1")
set(found "")
foreach(i RANGE ${last})
  string(JSON command GET "${json}" ${i} command)
  string(JSON file GET "${json}" ${i} file)
  separate_arguments(args UNIX_COMMAND "${command}")
  foreach(arg IN LISTS args)
    if(arg MATCHES "^-D")
      string(FIND "${arg}" "${SOURCE}" in_source)
      string(FIND "${arg}" "${BUILD}" in_build)
      if(in_source GREATER -1 OR in_build GREATER -1)
        string(APPEND found "\n  ${file}: ${arg}")
      endif()
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "These compile commands define a path of this tree (read it at run time through "
                      "tests/support/build_paths.h instead):${found}")
endif()
message(STATUS "${count} compile commands, none with a path of this tree in a definition")
