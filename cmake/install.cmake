# Installation in the places a Debian system keeps them, and the Debian package
# (cpack -G DEB) made from that installation.

set(GLIMMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/glimmora)

# The credit link opens the home page the build names, else this README where
# the installation puts it.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/desktop/credit_link.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             GLIMMORA_HOME_PAGE="${GLIMMORA_HOME_PAGE}"
             GLIMMORA_INSTALLED_README="${CMAKE_INSTALL_PREFIX}/${GLIMMORA_DOC_DIR}/README.md")

install(TARGETS glimmora-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(GLIMMORA_WITH_QT)
  install(TARGETS glimmora glimmora-render glimmora-idle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The demo saver is made from the installed (stripped) player: stripping a
  # saver would cut off its package.
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${root}/lib/glimmora\")
    execute_process(
      COMMAND \"$<TARGET_FILE:glimmora-pack>\" build \"${CMAKE_SOURCE_DIR}/demo/demo.toml\"
              -o \"\${root}/lib/glimmora/glimmora-demo\" --engine \"\${root}/${CMAKE_INSTALL_BINDIR}/glimmora\"
      OUTPUT_QUIET RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
      message(FATAL_ERROR \"the demo saver could not be built\")
    endif()")
  install(FILES ${CMAKE_SOURCE_DIR}/data/glimmora.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Package files (*.glimmora): their MIME type, and the entry that opens them
  # as a presentation with the installed player. dpkg's trigger of
  # shared-mime-info updates the MIME database.
  install(FILES ${CMAKE_SOURCE_DIR}/data/glimmora-player.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/glimmora-package.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME glimmora.xml)
  # The theme entry mate-screensaver and xfce4-screensaver list; it runs the
  # demo saver in the window they hand over (XSCREENSAVER_WINDOW). Those
  # daemons run only programs that lie in a few folders of display modes, of
  # which XScreenSaver's is one: the demo is linked there. The player finds
  # its package through the link (/proc/self/exe).
  install(FILES ${CMAKE_SOURCE_DIR}/data/screensavers/glimmora.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${root}/libexec/xscreensaver\")
    file(CREATE_LINK ../../lib/glimmora/glimmora-demo
         \"\${root}/libexec/xscreensaver/glimmora-demo\" SYMBOLIC)")
endif()

# Man pages and the changelog, compressed as Debian keeps them.
set(GLIMMORA_COMPRESSED "")
foreach(source man/glimmora.1 man/glimmora-pack.1 man/glimmora-render.1 man/glimmora-idle.1
               data/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  list(APPEND GLIMMORA_COMPRESSED ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${GLIMMORA_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/compressed/glimmora.1.gz
              ${CMAKE_BINARY_DIR}/compressed/glimmora-pack.1.gz
              ${CMAKE_BINARY_DIR}/compressed/glimmora-render.1.gz
              ${CMAKE_BINARY_DIR}/compressed/glimmora-idle.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz ${CMAKE_SOURCE_DIR}/data/copyright
        DESTINATION ${GLIMMORA_DOC_DIR})
# Left uncompressed: the credit link hands it to the desktop's viewer.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/security.md
        DESTINATION ${GLIMMORA_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/glimmora.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The program icon, once the source tree has it.
if(EXISTS ${CMAKE_SOURCE_DIR}/ui/resources/glimmora.svg)
  install(FILES ${CMAKE_SOURCE_DIR}/ui/resources/glimmora.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME glimmora)
set(CPACK_PACKAGE_VENDOR "The Glimmora developers")
set(CPACK_PACKAGE_CONTACT "Glimmora developers <glimmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slideshow screen saver player")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Plays screen savers made of pictures, transitions and music: a copy of\nthe player with a content package appended. Runs full screen, as a\npreview, as a presentation and as an XScreenSaver display mode.\nIncludes glimmora-pack, which makes savers, glimmora-render, which plays\nthem without a display, and a demo saver.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Media playback goes through GStreamer; MIDI melodies need a General MIDI soundfont;
# Qt's Wayland platform plays the show in Wayland sessions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-wayland, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, timgm6mb-soundfont | fluid-soundfont-gm, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
