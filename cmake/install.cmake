# What "cmake --install" puts where (GNUInstallDirs), and the Debian package
# that "cpack -G DEB" makes of it. "cmake --build BUILD --target deb" builds
# what the package holds, and only that, then the package.

# Installing needs only the installed programs, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(RORERUV_MAINTAINER "Roreruv developers <roreruv@example.org>" CACHE STRING
    "Maintainer field of the Debian package and its changelog")

install(TARGETS roreruv rurtool zaderire-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The defaults a new working directory is seeded with (Language.cfg, the logo).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/roreruv)

# The desktop menu: entry, AppStream metadata and the icon at every size
# artgen draws.
set(RORERUV_APP_ID org.roreruv.roreruv)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${RORERUV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${RORERUV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/icons/roreruv-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME roreruv.png)
endforeach()

# Manual pages and the Debian changelog, compressed as Debian wants them
# (gzip -9n: no name or time stamp inside, so the package is reproducible).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed)
foreach(page roreruv rurtool zaderire-sim)
  configure_file(${PROJECT_SOURCE_DIR}/doc/man/${page}.1.in ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND compressed man/${page}.1)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
list(APPEND compressed doc/changelog)
set(gz_files)
foreach(file ${compressed})
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nfk ${CMAKE_CURRENT_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
    VERBATIM)
  list(APPEND gz_files ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${gz_files})
foreach(page roreruv rurtool zaderire-sim)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/roreruv)

# cpack -G DEB
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roreruv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Roreruv developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search and play back CCTV recordings")
set(CPACK_PACKAGE_DESCRIPTION
    "Roreruv is the playback client of a Zaderire CCTV recording system. It
reads the system's configuration files, logs on to its DB server to learn
the recorders and cameras, and plays a chosen day of up to 64 cameras at
once, forwards or backwards at fourteen speeds, with a calendar of the
recorded days, a time bar, digital zoom and full screen.
.
The package also holds rurtool, which looks into recordings from the
command line through the client's own code, and zaderire-sim, stand-ins of
the recording system (a demo site, a DB server, a recorder) to try it out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RORERUV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries; the fonts the panes' texts are laid out for
# (Arial and Calibri metrics, Korean and Japanese glyphs) by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-crosextra-carlito, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package"
  VERBATIM)
add_dependencies(deb roreruv rurtool zaderire-sim compressed_docs)
