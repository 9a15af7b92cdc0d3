# Part of the install step, after the programs are copied: makes what is missing of the
# application folder's data. korvex_setup, korvex_lists, korvex_setup_into and
# korvex_setup_options are set by the install code before.
cmake_path(SET appdir NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvex_setup_into}")
execute_process(COMMAND "${korvex_setup}" ${korvex_setup_options} "${appdir}" "${korvex_lists}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Making the data folders of ${appdir} failed")
endif()
