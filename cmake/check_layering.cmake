# Fails when a folder includes a folder above it in the layering:
#   core -> package -> settings -> picture -> desktop, compose -> trans, sound
#   -> slideshow -> exit -> run -> platform -> ui -> app, tools
# A folder may include itself and any folder of a lower rank; folders of the
# same rank (desktop and compose, trans and sound, app and tools) do not
# include each other.
# Run as: cmake -DSOURCE_DIR=<repository> -P check_layering.cmake
set(ranks core 0 package 1 settings 2 picture 3 desktop 4 compose 4 trans 5 sound 5 slideshow 6
          exit 7 run 8 platform 9 ui 10 app 11 tools 11)
list(LENGTH ranks count)
math(EXPR last "${count} - 1")
set(folders "")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET ranks ${i} folder)
  list(GET ranks ${j} rank)
  set(rank_${folder} ${rank})
  list(APPEND folders ${folder})
endforeach()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" included "${line}")
      if(NOT DEFINED rank_${included} OR included STREQUAL folder)
        continue()
      endif()
      if(NOT rank_${included} LESS rank_${folder})
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        string(APPEND violations "  ${relative}: ${line} (${folder} may not include ${included})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes against the layering:\n${violations}")
endif()
