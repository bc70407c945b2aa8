# Helpers shared by every folder's CMakeLists.

function(kavirel_warnings target)
  set_property(TARGET ${target} PROPERTY KAVIREL_WARNINGS ON)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(KAVIREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A logic library: plain C++20 that must never link Qt (checked at the end of configuration).
function(kavirel_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  kavirel_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY KAVIREL_LOGIC_TARGETS ${name})
endfunction()

# A window or platform-backend library (Qt allowed).
function(kavirel_qt_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  kavirel_warnings(${name})
endfunction()

# Every test has a time limit, so that a test that hangs fails instead of holding up the whole run.
# The limit is per test (one GoogleTest case), generous enough for a loaded machine; tests that
# start whole programs or servers pass a longer TIMEOUT. The sanitizer build runs several times
# slower (the Tanglish tables' whole-word-list tests take minutes there), so its limits are longer.
if(KAVIREL_SANITIZE)
  set(KAVIREL_TEST_TIMEOUT 900)
  set(KAVIREL_SLOW_TEST_TIMEOUT 1800)
else()
  set(KAVIREL_TEST_TIMEOUT 120)
  set(KAVIREL_SLOW_TEST_TIMEOUT 600)
endif()

# One test executable per area. Usage: kavirel_test(NAME SOURCES ... LIBS ... [LABELS ...] [QT] [TIMEOUT SECONDS])
function(kavirel_test name)
  # SERIAL: the tests run alone (they load the whole machine, or time what another test would disturb).
  cmake_parse_arguments(T "QT;SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${KAVIREL_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  kavirel_warnings(${name})
  if(T_QT)
    target_link_libraries(${name} PRIVATE kavirel_test_support_qt ${T_LIBS} GTest::gtest Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE kavirel_test_support ${T_LIBS} GTest::gtest)
  endif()
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ${serial})
endfunction()

# Gives every test discovered in TARGET the LABELS (several labels: gtest_discover_tests passes its
# properties on as one flat list, which keeps only one label). Call it after gtest_discover_tests.
function(kavirel_discovered_test_labels target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${script} "foreach(t IN LISTS ${target}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${ARGN}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Runs alone the tests discovered in TARGET whose names match REGEX: those that load the whole machine
# on purpose (the rest of the executable's tests run beside others). Call it after gtest_discover_tests.
function(kavirel_discovered_tests_run_alone target regex)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_run_alone.cmake)
  file(WRITE ${script} "foreach(t IN LISTS ${target}_TESTS)\n  if(t MATCHES \"${regex}\")\n    set_tests_properties(\"\${t}\" PROPERTIES RUN_SERIAL TRUE)\n  endif()\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Folders whose libraries may link Qt: windows (ui/), Qt backends (qt/), the control kinds, the program
# entry, and the tests, tools and benchmarks. Paths are relative to the source tree.
set(KAVIREL_QT_FOLDERS "(^|/)(ui|qt)(/|$)|^src/(widgets|winkit|app)(/|$)|^(tests|tools|bench)(/|$)")

# Every target defined in DIR and the folders below it.
function(kavirel_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kavirel_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# TRUE when every file TARGET is built from lies in a Qt folder. Generated files, and a library
# without files, count as the folder whose CMakeLists defines the library.
function(kavirel_built_in_qt_folders target out)
  get_target_property(defined_in ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(folders "")
  if(sources)
    foreach(s IN LISTS sources)
      if(s MATCHES "\\$<" OR NOT IS_ABSOLUTE "${s}")
        set(s ${defined_in}/${s})
      endif()
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${s}" NORMALIZE generated)
      if(generated OR s MATCHES "\\$<")
        list(APPEND folders ${defined_in})
      else()
        get_filename_component(d "${s}" DIRECTORY)
        list(APPEND folders ${d})
      endif()
    endforeach()
  endif()
  if(NOT folders)
    set(folders ${defined_in})
  endif()
  list(REMOVE_DUPLICATES folders)
  foreach(d IN LISTS folders)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${d})
    if(NOT rel MATCHES "${KAVIREL_QT_FOLDERS}")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Sets OUT to "target -> entry" for the first link entry naming Qt that TARGET reaches through its
# link graph, or to "" when it reaches none. Entries are searched whole, so a Qt target inside a
# generator expression counts, and every target named inside one is followed (a conditional link
# may be taken).
function(kavirel_qt_link_of target out)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue cur)
    if(cur IN_LIST seen OR NOT TARGET ${cur})
      continue()
    endif()
    list(APPEND seen ${cur})
    get_target_property(libs ${cur} LINK_LIBRARIES)
    get_target_property(ilibs ${cur} INTERFACE_LINK_LIBRARIES)
    foreach(entry IN LISTS libs ilibs)
      if(entry MATCHES "NOTFOUND$")
        continue()
      endif()
      if(entry MATCHES "Qt[0-9]*::" OR entry MATCHES "^(lib)?Qt[0-9][A-Z]" OR entry MATCHES "[^A-Za-z0-9_](lib)?Qt[0-9][A-Z]"
         OR entry MATCHES "-lQt[0-9]")
        set(${out} "${cur} -> ${entry}" PARENT_SCOPE)
        return()
      endif()
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${entry}")
      foreach(n IN LISTS names)
        if(TARGET ${n})
          list(APPEND queue ${n})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Fails the configuration when a logic library reaches Qt through its link graph. Logic libraries are
# those made with kavirel_logic_library and every other library not built wholly in a Qt folder.
function(kavirel_check_logic_targets)
  get_property(logic GLOBAL PROPERTY KAVIREL_LOGIC_TARGETS)
  kavirel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "LIBRARY$")
      kavirel_built_in_qt_folders(${t} qt_allowed)
      if(NOT qt_allowed)
        list(APPEND logic ${t})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES logic)
  foreach(t IN LISTS logic)
    kavirel_qt_link_of(${t} via)
    if(via)
      message(FATAL_ERROR "Logic library '${t}' links Qt (${via}); logic stays Qt-free, and Qt code "
                          "belongs in a ui/ or qt/ folder.")
    endif()
  endforeach()
  list(LENGTH logic count)
  message(STATUS "Qt-free logic libraries checked: ${count}")
endfunction()

# Fails the configuration when a target that compiles our code skips kavirel_warnings (and so would
# escape the warning flags and -Werror).
function(kavirel_check_warning_flags)
  kavirel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(warned ${t} KAVIREL_WARNINGS)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" AND NOT warned)
      message(FATAL_ERROR "Target '${t}' compiles without our warning flags: call kavirel_warnings(${t}).")
    endif()
  endforeach()
endfunction()

# Writes kavirel-build-paths.txt at the top of the build tree: the source tree, the build tree, and the
# file of every program and module of the build by target name, for tests/support/build_paths.h. Call
# it once every target is defined.
function(kavirel_write_build_paths)
  kavirel_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(lines "# Written by the build: where this build's tests and benchmarks find their files.\n"
            "source=${PROJECT_SOURCE_DIR}\nbuild=${CMAKE_BINARY_DIR}\n")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      list(APPEND lines "program.${t}=$<TARGET_FILE:${t}>\n")
    endif()
  endforeach()
  string(JOIN "" content ${lines})
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/kavirel-build-paths.txt CONTENT "${content}")
endfunction()

# Golden runs of the type-keys tool, labelled LABEL: each RUN is "name|flags"; the tool types
# data/NAME.txt of the calling folder and its output must equal data/NAME.expected.txt.
# Usage: kavirel_type_keys_golden(PREFIX LABEL label RUNS run...)
function(kavirel_type_keys_golden prefix)
  cmake_parse_arguments(G "" "LABEL" "RUNS" ${ARGN})
  foreach(run IN LISTS G_RUNS)
    string(REPLACE "|" ";" parts "${run}")
    list(GET parts 0 name)
    list(GET parts 1 flags)
    add_test(NAME ${prefix}_${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:type-keys> -DARGS=${flags}
                     -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/data/${name}.txt
                     -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/data/${name}.expected.txt
                     -P ${PROJECT_SOURCE_DIR}/tests/engine/run_type_keys.cmake)
    set_tests_properties(${prefix}_${name} PROPERTIES LABELS "${G_LABEL}" TIMEOUT ${KAVIREL_TEST_TIMEOUT})
  endforeach()
endfunction()
