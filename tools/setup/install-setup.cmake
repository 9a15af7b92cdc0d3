# Part of the install step, after the programs are copied: makes what is missing of the
# application folder's data. korvex_setup and korvex_lists are set by the install code before.
set(appdir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
execute_process(COMMAND "${korvex_setup}" "${appdir}" "${korvex_lists}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Making the data folders of ${appdir} failed")
endif()
