# Helpers shared by every folder's CMakeLists.

function(kavirel_warnings target)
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

# One test executable per area. Usage: kavirel_test(NAME SOURCES ... LIBS ... [QT])
function(kavirel_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  kavirel_warnings(${name})
  if(T_QT)
    target_link_libraries(${name} PRIVATE kavirel_test_support_qt ${T_LIBS} GTest::gtest Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE kavirel_test_support ${T_LIBS} GTest::gtest)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Fails the configuration when a logic target reaches Qt through its link graph.
function(kavirel_check_logic_targets)
  get_property(targets GLOBAL PROPERTY KAVIREL_LOGIC_TARGETS)
  foreach(t IN LISTS targets)
    set(queue ${t})
    set(seen "")
    while(queue)
      list(POP_FRONT queue cur)
      if(cur IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${cur})
      if(cur MATCHES "^Qt[0-9]*::" OR cur MATCHES "^Qt[0-9]")
        message(FATAL_ERROR "Logic target '${t}' links Qt (through '${cur}'); logic stays Qt-free.")
      endif()
      if(TARGET ${cur})
        get_target_property(libs ${cur} LINK_LIBRARIES)
        get_target_property(ilibs ${cur} INTERFACE_LINK_LIBRARIES)
        foreach(l IN LISTS libs ilibs)
          if(l AND NOT l MATCHES "NOTFOUND$" AND NOT l MATCHES "^\\$<")
            list(APPEND queue ${l})
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
endfunction()

# Golden runs of the type-keys tool: each RUN is "name|flags"; the tool types data/NAME.txt of the
# calling folder and its output must equal data/NAME.expected.txt.
function(kavirel_type_keys_golden prefix)
  foreach(run IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${run}")
    list(GET parts 0 name)
    list(GET parts 1 flags)
    add_test(NAME ${prefix}_${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:type-keys> -DARGS=${flags}
                     -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/data/${name}.txt
                     -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/data/${name}.expected.txt
                     -P ${PROJECT_SOURCE_DIR}/tests/engine/run_type_keys.cmake)
  endforeach()
endfunction()
