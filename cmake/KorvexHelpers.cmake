# korvex_add_test(NAME SOURCES files... LIBS libs... [GUI] [LABEL label])
# One GoogleTest program registered with CTest. GUI tests run inside a QApplication on the
# offscreen platform; the others inside a QCoreApplication. Both use a fixed locale.
# Each test has one CTest label, so `ctest -L` picks a kind: logic (no windows, one process;
# the default without GUI), windows (the default with GUI), processes (several program
# instances on one table), hardening (kills, a full disk, load) and install.
function(korvex_add_test name)
    cmake_parse_arguments(T "GUI" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LABEL)
        if(T_GUI)
            set(T_LABEL windows)
        else()
            set(T_LABEL logic)
        endif()
    endif()
    add_executable(${name} ${T_SOURCES})
    if(T_GUI)
        target_link_libraries(${name} PRIVATE korvex_test_main_gui)
    else()
        target_link_libraries(${name} PRIVATE korvex_test_main_core)
    endif()
    target_link_libraries(${name} PRIVATE korvex_common ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env QT_QPA_PLATFORM=offscreen KORVEX_BUILD_DIR=${CMAKE_BINARY_DIR}
            KORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR} ${KORVEX_RUN_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 LABELS ${T_LABEL})
endfunction()

# korvex_define_build_path(TARGET NAME PATH)
# Defines NAME for TARGET as PATH (a file in the build folder, generator expressions allowed)
# relative to the build folder; test::buildPath() makes it whole at run time. An absolute path
# on the compile line would make every clone in another folder miss the compiler cache.
function(korvex_define_build_path target name path)
    target_compile_definitions(${target} PRIVATE
        ${name}="$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>")
endfunction()

# korvex_without_system_fonts(TEST)
# Runs TEST on a machine without fonts of its own: fontconfig is pointed at an empty font set,
# so the only fonts are those the program registers itself.
function(korvex_without_system_fonts test)
    set(dir ${CMAKE_BINARY_DIR}/nofonts)
    file(MAKE_DIRECTORY ${dir}/empty ${dir}/cache)
    file(WRITE ${dir}/fonts.conf "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
         "<fontconfig>\n  <dir>${dir}/empty</dir>\n  <cachedir>${dir}/cache</cachedir>\n</fontconfig>\n")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT FONTCONFIG_FILE=${dir}/fonts.conf)
endfunction()
