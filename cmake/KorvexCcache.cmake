# Every compile goes through ccache when it is installed. Paths below the source folder are
# hashed relative to it and the build folder is left out of the hash, so a clone in another
# folder (a second checkout, CI's fresh clone) reuses what an earlier one compiled. Nothing else
# that a compile line holds may name an absolute path inside the tree: tests get the programs
# they start as paths relative to the build folder (korvex_define_build_path).
if(NOT KORVEX_CCACHE)
    return()
endif()
find_program(KORVEX_CCACHE_PROGRAM ccache)
if(NOT KORVEX_CCACHE_PROGRAM)
    return()
endif()
set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
             ${KORVEX_CCACHE_PROGRAM})
set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
