# Fails when a folder includes a header of a folder above it. Run as
#   cmake -DROOT=<source dir> -P check_includes.cmake
# The order from the bottom; folders on one level must not include each other.

set(levels
  "resources"
  "script"
  "graphics,audio"
  "text"
  "screens"
  "platform"
  "engine"
  "apps"
  "tests,bench,fuzz")

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source dir> -P check_includes.cmake")
endif()

set(index 0)
foreach(level IN LISTS levels)
  string(REPLACE "," ";" names "${level}")
  foreach(name IN LISTS names)
    set(rank_${name} ${index})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

set(library_folders resources script graphics audio text screens platform engine apps)
set(faults 0)
foreach(folder IN LISTS library_folders)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT DEFINED rank_${target})
        continue()
      endif()
      if(rank_${target} LESS rank_${folder})
        continue()
      endif()
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      message(SEND_ERROR "${shown}: ${folder}/ may not include ${target}/: ${line}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the folder order")
endif()
message(STATUS "folder includes follow the order")
