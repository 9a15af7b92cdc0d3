# korvex_add_test(NAME SOURCES files... LIBS libs... [GUI])
# One GoogleTest program registered with CTest. GUI tests run inside a QApplication on the
# offscreen platform; the others inside a QCoreApplication. Both use a fixed locale.
function(korvex_add_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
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
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
