# Helpers shared by every folder's CMakeLists.txt.

# velorin_module(NAME FILE_NAME SOURCES...): a run-time module ("GLPort.dll",
# "AudioPort.dll"). Only the C exports are visible, so each module keeps its own
# copies of the shared pieces (its own log object).
function(velorin_module target file_name)
    add_library(${target} MODULE ${ARGN})
    set_target_properties(${target} PROPERTIES
        PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic ${VELORIN_MODULE_NO_UNDEFINED})
endfunction()

# Modules are linked with every symbol resolved, except under clang's sanitizers: clang links
# their runtimes (and libFuzzer's coverage callbacks) into the executable only, and a module
# finds them there when it is loaded.
if(VELORIN_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(VELORIN_MODULE_NO_UNDEFINED "")
else()
    set(VELORIN_MODULE_NO_UNDEFINED -Wl,--no-undefined)
endif()

# velorin_glob(VAR DIR): the .cpp files directly inside DIR (re-globbed at build time).
function(velorin_glob var dir)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# velorin_test(NAME SOURCES... LIBS libs... [LABELS labels...]): one GoogleTest executable,
# registered with CTest case by case. Label "x11" marks tests that need an X display
# (run under xvfb-run), "gl" those that also need an OpenGL context.
function(velorin_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        VELORIN_BIN_DIR="${VELORIN_BIN_DIR}"
        VELORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Tests on the X display send it real input and look for windows by title, so they
    # take turns with the display.
    set(lock "")
    if("x11" IN_LIST T_LABELS)
        set(lock RESOURCE_LOCK x_display)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${VELORIN_BIN_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${T_LABELS}" ${lock})
endfunction()

# velorin_fuzz(NAME SOURCES... LIBS libs... CORPUS paths... [LSAN_SUPPRESSIONS file]): a fuzz
# target defining LLVMFuzzerTestOneInput (fuzz/FuzzScratchFile.h is linked in). With
# VELORIN_FUZZ (clang) it is a libFuzzer binary, and NAME.corpus beside it lists its seed files
# and folders (one a line) and NAME.lsan the leak suppressions, for scripts/fuzz; otherwise it
# links fuzz/ReplayMain.cpp and runs as a CTest test over the corpus files and a fixed number
# of seeded mutations of them, with TMPDIR set to a fresh folder that must be empty afterwards
# (scripts/with-empty-tmpdir).
function(velorin_fuzz name)
    cmake_parse_arguments(F "" "LSAN_SUPPRESSIONS" "SOURCES;LIBS;CORPUS" ${ARGN})
    set(scratch ${CMAKE_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
    set(out ${CMAKE_BINARY_DIR}/fuzz)
    if(VELORIN_FUZZ)
        add_executable(${name} ${F_SOURCES} ${scratch})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        list(JOIN F_CORPUS "\n" corpus_lines)
        file(WRITE ${out}/${name}.corpus "${corpus_lines}\n")
        if(F_LSAN_SUPPRESSIONS)
            file(WRITE ${out}/${name}.lsan "${F_LSAN_SUPPRESSIONS}\n")
        else()
            file(REMOVE ${out}/${name}.lsan)
        endif()
    else()
        add_executable(${name} ${F_SOURCES} ${scratch} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        add_test(NAME ${name}
            COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-empty-tmpdir
                $<TARGET_FILE:${name}> ${F_CORPUS})
        set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
        if(F_LSAN_SUPPRESSIONS)
            set_tests_properties(${name} PROPERTIES
                ENVIRONMENT "LSAN_OPTIONS=suppressions=${F_LSAN_SUPPRESSIONS}")
        endif()
    endif()
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
endfunction()


# velorin_library(NAME DIRS dirs... LIBS libs...): a static library of every .cpp directly
# inside the given folders (re-globbed at build time). A folder set with no sources yet
# gives an interface library, so dependants can link it already.
function(velorin_library name)
    cmake_parse_arguments(L "" "" "DIRS;LIBS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS L_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${L_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${L_LIBS})
    endif()
endfunction()

# velorin_subdirectories(): adds every direct sub-folder that has a CMakeLists.txt.
macro(velorin_subdirectories)
    file(GLOB _velorin_subdirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _velorin_subdirs)
    foreach(_dir IN LISTS _velorin_subdirs)
        if(IS_DIRECTORY ${_dir} AND EXISTS ${_dir}/CMakeLists.txt)
            add_subdirectory(${_dir})
        endif()
    endforeach()
endmacro()
