# Brings the data folder beside the program up to date with the shipped one without losing what the
# program or its user changed there (settings, togglers, lists are written into that folder).
#
#   cmake -DSOURCE=data/Rizu -DDEST=build/Rizu -DRECORD=build/data/rizu-shipped.sha256 -P update_data_folder.cmake
#
# RECORD lists what was shipped at the last update, one "SHA256  relative path" line a file (the
# form sha256sum writes). A shipped file is copied when it is missing from DEST, or when DEST still
# holds what was shipped last time (its user has not changed it). A file its user has changed is
# kept; when the shipped file has changed too, a message names both, once. Files found in DEST with
# no record of an earlier update (a folder made by an older build) are kept as well when they differ
# from the shipped ones, and named the same way.
cmake_minimum_required(VERSION 3.25)
foreach(arg SOURCE DEST RECORD)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "update_data_folder.cmake: -D${arg}=... is missing")
  endif()
endforeach()

set(last_known FALSE)
if(EXISTS "${RECORD}")
  set(last_known TRUE)
  file(STRINGS "${RECORD}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9a-f]+)  (.+)$")
      set(hash "${CMAKE_MATCH_1}")
      string(MD5 key "${CMAKE_MATCH_2}")
      set("last_${key}" "${hash}")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT shipped)
set(record "")
set(copied 0)
set(kept "")
foreach(rel IN LISTS shipped)
  file(SHA256 "${SOURCE}/${rel}" now)
  string(APPEND record "${now}  ${rel}\n")
  set(target "${DEST}/${rel}")
  if(IS_DIRECTORY "${target}")
    list(APPEND kept "${rel}")
    continue()
  endif()
  if(NOT EXISTS "${target}")
    set(copy TRUE)
  else()
    file(SHA256 "${target}" here)
    if(here STREQUAL now)
      continue()
    endif()
    string(MD5 key "${rel}")
    set(last "${last_${key}}")
    if(NOT last STREQUAL "" AND here STREQUAL last)
      set(copy TRUE) # unchanged since it was shipped: take the new one
    else()
      set(copy FALSE)
      # Changed here; worth a word only when the shipped file has changed since (or nothing says
      # what was shipped before).
      if(NOT last_known OR NOT last STREQUAL now)
        list(APPEND kept "${rel}")
      endif()
    endif()
  endif()
  if(copy)
    get_filename_component(dir "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SOURCE}/${rel}" "${target}")
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()

# The record is written only now, so that an update cut short is done again in full next time.
file(WRITE "${RECORD}.new" "${record}")
file(RENAME "${RECORD}.new" "${RECORD}")

if(copied GREATER 0)
  message("Data folder ${DEST}: ${copied} shipped file(s) copied")
endif()
# The messages are also kept in RECORD.kept until the next update, for scripts/build to say them
# again once the build's own output has scrolled past them.
set(said "")
foreach(rel IN LISTS kept)
  string(CONCAT text "Data folder: kept your ${DEST}/${rel}, which differs from the shipped ${SOURCE}/${rel}, "
                "changed since; compare the two to take what the update brings")
  # The settings files are UTF-16, which diff calls binary.
  file(READ "${SOURCE}/${rel}" mark LIMIT 2 HEX)
  if(mark STREQUAL "fffe" OR mark STREQUAL "feff")
    string(APPEND text " (UTF-16 text: diff <(iconv -f UTF-16 -t UTF-8 '${DEST}/${rel}') "
                       "<(iconv -f UTF-16 -t UTF-8 '${SOURCE}/${rel}'))")
  endif()
  message("${text}")
  string(APPEND said "${text}\n")
endforeach()
if(said STREQUAL "")
  file(REMOVE "${RECORD}.kept")
else()
  file(WRITE "${RECORD}.kept" "${said}")
endif()
