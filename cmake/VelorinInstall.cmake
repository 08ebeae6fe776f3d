# cmake --install build --prefix P: the program folder P/lib/velorin (the program, both
# modules, the layer library, the packs, the capture and pack tools, side by side as in
# build/bin), launchers in P/bin, and a desktop entry with its icon under P/share.
# The folders are fixed (not the distribution's multi-arch library folder): the launchers
# reach the program folder as ../lib/velorin.
set(VELORIN_INSTALL_DIR lib/velorin)
set(CMAKE_INSTALL_BINDIR bin)
set(CMAKE_INSTALL_DATADIR share)

install(TARGETS velorin velorin-capture zpk corvane_win32 corvane_glport corvane_audioport
    RUNTIME DESTINATION ${VELORIN_INSTALL_DIR}
    LIBRARY DESTINATION ${VELORIN_INSTALL_DIR})
install(FILES ${VELORIN_BIN_DIR}/data2.zpk ${VELORIN_BIN_DIR}/data.zpk
    ${CMAKE_SOURCE_DIR}/assets/icons/velorin.svg
    DESTINATION ${VELORIN_INSTALL_DIR})

install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/velorin-launcher.sh
    DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME velorin)
# The tools find what they need beside their real file, so plain links serve.
foreach(tool IN ITEMS velorin-capture zpk)
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${tool}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"../${VELORIN_INSTALL_DIR}/${tool}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link} -> ../${VELORIN_INSTALL_DIR}/${tool}\")")
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/velorin.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/velorin.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
