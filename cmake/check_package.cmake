# The Debian package builds, unpacks into a scratch root, its player runs, and
# lintian (when installed) finds no error in it.
# cmake -DBINARY_DIR=<build folder> -DCPACK=<cpack> -DVERSION=<x.y> -P check_package.cmake
set(scratch ${BINARY_DIR}/package-check)
file(REMOVE_RECURSE ${scratch})
execute_process(COMMAND ${CPACK} --config ${BINARY_DIR}/CPackConfig.cmake -G DEB -B ${scratch}
                RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${scratch}/*.deb)
if(NOT built EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack -G DEB failed:\n${output}")
endif()
list(GET packages 0 package)
execute_process(COMMAND dpkg-deb -x ${package} ${scratch}/root RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${package} failed")
endif()
foreach(program usr/bin/glimmora usr/bin/glimmora-pack usr/bin/glimmora-render
                usr/bin/glimmora-idle usr/lib/glimmora/glimmora-demo)
  execute_process(COMMAND ${scratch}/root/${program} --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE version)
  if(NOT status EQUAL 0 OR NOT version MATCHES " ${VERSION}\n$")
    message(FATAL_ERROR "${program} --version: status ${status}, \"${version}\"")
  endif()
endforeach()
foreach(file usr/share/man/man1/glimmora.1.gz usr/share/man/man1/glimmora-idle.1.gz
             usr/share/xscreensaver/config/glimmora.xml
             usr/share/applications/glimmora.desktop
             usr/share/applications/glimmora-player.desktop
             usr/share/mime/packages/glimmora.xml
             usr/share/applications/screensavers/glimmora.desktop
             usr/libexec/xscreensaver/glimmora-demo usr/share/doc/glimmora/copyright
             usr/share/doc/glimmora/README.md)
  if(NOT EXISTS ${scratch}/root/${file})
    message(FATAL_ERROR "the package has no ${file}")
  endif()
endforeach()
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --fail-on error ${package}
                  RESULT_VARIABLE clean OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT clean EQUAL 0)
    message(FATAL_ERROR "lintian reports errors:\n${report}")
  endif()
endif()
file(REMOVE_RECURSE ${scratch})
