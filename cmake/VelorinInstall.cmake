# cmake --install build [--prefix P]: the program folder (VELORIN_INSTALL_PROGRAMDIR, by default
# P/lib/velorin: the program, both modules, the layer library and the tools side by side as in
# build/bin), the packs in VELORIN_INSTALL_PACKDIR (P/share/velorin), the launcher velorin and
# links to the tools in the binary folder (P/bin), the desktop entry, its icon, the AppStream
# file, the manual pages, the licence and the changes (see cmake/VelorinLayout.cmake).

install(TARGETS velorin velorin-capture zpk velorin-model corvane_win32 corvane_glport
        corvane_audioport
    RUNTIME DESTINATION ${VELORIN_INSTALL_PROGRAMDIR}
    LIBRARY DESTINATION ${VELORIN_INSTALL_PROGRAMDIR})
install(FILES ${VELORIN_BIN_DIR}/data2.zpk ${VELORIN_BIN_DIR}/data.zpk
    DESTINATION ${VELORIN_INSTALL_PACKDIR})
# The program's icon, which its windows show, sits beside the program.
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/velorin.svg
    DESTINATION ${VELORIN_INSTALL_PROGRAMDIR})

# The launcher and the links to the tools are made in the build tree and installed as they
# are, so install_manifest.txt lists them as well.
set(_velorin_links ${CMAKE_BINARY_DIR}/install-bin)
file(MAKE_DIRECTORY ${_velorin_links})
configure_file(${CMAKE_SOURCE_DIR}/packaging/velorin-launcher.sh.in ${_velorin_links}/velorin
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(_velorin_tool_links)
# The tools find what they need from their real file, so plain links serve.
foreach(tool IN ITEMS velorin-capture zpk velorin-model)
    file(CREATE_LINK "${VELORIN_PROGRAM_FROM_BINDIR}/${tool}" ${_velorin_links}/${tool} SYMBOLIC)
    list(APPEND _velorin_tool_links ${_velorin_links}/${tool})
endforeach()
install(PROGRAMS ${_velorin_links}/velorin DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_velorin_tool_links} DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/velorin.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/velorin.svg
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
# The AppStream file and the manual pages carry the project's version.
set(VELORIN_METAINFO ${CMAKE_BINARY_DIR}/packaging/io.velorin.Velorin.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/io.velorin.Velorin.metainfo.xml.in ${VELORIN_METAINFO}
    @ONLY)
install(FILES ${VELORIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
# The manual pages are installed compressed, as distributions ship them.
find_program(VELORIN_GZIP gzip REQUIRED)
set(_velorin_pages)
foreach(page IN ITEMS velorin.6 velorin-capture.1 zpk.1 velorin-model.1)
    set(source ${CMAKE_BINARY_DIR}/packaging/${page})
    set(copy ${CMAKE_BINARY_DIR}/man/${page})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.in ${source} @ONLY)
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${VELORIN_GZIP} -9nf ${copy}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND _velorin_pages ${copy}.gz)
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${_velorin_pages})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME copyright)
# The changes, where a distribution's package keeps them: changelog.gz beside the licence.
set(_velorin_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(OUTPUT ${_velorin_changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${_velorin_changelog}
    COMMAND ${VELORIN_GZIP} -9nf ${_velorin_changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)
add_custom_target(changelog ALL DEPENDS ${_velorin_changelog}.gz)
install(FILES ${_velorin_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
