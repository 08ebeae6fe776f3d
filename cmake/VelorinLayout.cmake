# Where an installed tree keeps what, from GNUInstallDirs (so -DCMAKE_INSTALL_BINDIR=games
# -DCMAKE_INSTALL_DATADIR=share/games gives a games layout):
#   VELORIN_INSTALL_PROGRAMDIR  the program folder: the program, both modules, the layer
#                               library and the tools side by side (LIBDIR/velorin)
#   VELORIN_INSTALL_PACKDIR     the data packs, which do not depend on the machine
#                               (DATADIR/velorin)
# The binaries carry the pack folder relative to their own folder (VELORIN_PACKS_FROM_PROGRAM),
# and the launcher the program folder relative to its own (VELORIN_PROGRAM_FROM_BINDIR), so an
# installed tree can be moved whole.
if(NOT DEFINED CMAKE_INSTALL_DOCDIR)
    # The package's name, lower case, as distributions name the folder.
    set(CMAKE_INSTALL_DOCDIR "share/doc/velorin" CACHE PATH "Documentation (share/doc/velorin)")
endif()
include(GNUInstallDirs)

set(VELORIN_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBDIR}/velorin" CACHE PATH
    "The program folder, below the prefix")
set(VELORIN_INSTALL_PACKDIR "${CMAKE_INSTALL_DATADIR}/velorin" CACHE PATH
    "The folder of the data packs, below the prefix")

function(velorin_full_install_path var path)
    if(IS_ABSOLUTE "${path}")
        set(${var} "${path}" PARENT_SCOPE)
    else()
        set(${var} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
    endif()
endfunction()

velorin_full_install_path(_velorin_program "${VELORIN_INSTALL_PROGRAMDIR}")
velorin_full_install_path(_velorin_packs "${VELORIN_INSTALL_PACKDIR}")
velorin_full_install_path(_velorin_bin "${CMAKE_INSTALL_BINDIR}")
file(RELATIVE_PATH VELORIN_PACKS_FROM_PROGRAM "${_velorin_program}" "${_velorin_packs}")
file(RELATIVE_PATH VELORIN_PROGRAM_FROM_BINDIR "${_velorin_bin}" "${_velorin_program}")
if(VELORIN_PACKS_FROM_PROGRAM STREQUAL "")
    set(VELORIN_PACKS_FROM_PROGRAM ".")
endif()
