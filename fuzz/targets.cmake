# What a fuzz target needs besides the engine: sources from outside it (the
# tools, the platform's decoders) and their libraries, one row per target that
# needs any. Included by fuzz/ (the libFuzzer programs) and tests/ (the corpus
# replays), so that both build a target from the same pieces.
set(GLIMMORA_FUZZ_NEEDS_exif_orientation SOURCES tools/pack/exif_orientation.cpp)
set(GLIMMORA_FUZZ_NEEDS_jpeg_upright
    SOURCES tools/pack/jpeg_upright.cpp tools/pack/exif_orientation.cpp
    LIBRARIES PkgConfig::TURBOJPEG)
set(GLIMMORA_FUZZ_NEEDS_picture_facts SOURCES tools/pack/picture_facts.cpp)
set(GLIMMORA_FUZZ_NEEDS_manifest SOURCES tools/pack/manifest.cpp tools/pack/latin1.cpp
    INCLUDES ${TOMLPLUSPLUS_INCLUDE_DIR})
set(GLIMMORA_FUZZ_NEEDS_idle_settings SOURCES tools/idle/enabled_settings.cpp
    LIBRARIES Qt6::Core)
set(GLIMMORA_FUZZ_NEEDS_qt_decoders
    SOURCES platform/qt_picture_decoder.cpp platform/qt_bitmap.cpp LIBRARIES Qt6::Gui)

# Adds the executable `target` from fuzz/<name>.cpp, the extra sources given
# and the target's row; sets `made` in the caller's scope to FALSE (and adds
# nothing) when one of the row's libraries is not part of this build.
function(glimmora_add_fuzz_executable target name)
  cmake_parse_arguments(needs "" "" "SOURCES;LIBRARIES;INCLUDES" ${GLIMMORA_FUZZ_NEEDS_${name}})
  foreach(library IN LISTS needs_LIBRARIES)
    if(NOT TARGET ${library})
      set(made FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(TRANSFORM needs_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp ${needs_SOURCES} ${ARGN})
  target_include_directories(${target} PRIVATE ${needs_INCLUDES})
  target_compile_options(${target} PRIVATE ${GLIMMORA_WARNINGS})
  target_link_libraries(${target} PRIVATE glimmora_engine ${needs_LIBRARIES})
  set(made TRUE PARENT_SCOPE)
endfunction()
