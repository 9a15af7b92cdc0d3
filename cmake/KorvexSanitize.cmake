# KORVEX_SANITIZE: every target, tests and the programs they start included, is compiled and
# linked with AddressSanitizer (leaks too) and UndefinedBehaviorSanitizer. Any report ends the
# program with an error, so a test that meets one fails.
#
# KORVEX_RUN_ENV is the environment every test and every program run at build time gets: in a
# sanitized build it holds the sanitizers' options, which the processes they start inherit.
# AddressSanitizer's reports are written to files in KORVEX_SANITIZER_REPORTS (one per process)
# rather than to stderr, as many helper processes are started by tests that never look at their
# output or exit code: scripts/test.sh fails when that folder holds a report. (gcc 12's
# UndefinedBehaviorSanitizer beside AddressSanitizer ignores log_path and prints to stderr; it
# still ends the process.)
set(KORVEX_RUN_ENV "")
if(NOT KORVEX_SANITIZE)
    return()
endif()

set(korvex_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer
                          -fno-sanitize-recover=undefined)
add_compile_options(${korvex_sanitize_flags})
add_link_options(${korvex_sanitize_flags})

set(KORVEX_SANITIZER_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
file(MAKE_DIRECTORY ${KORVEX_SANITIZER_REPORTS})
set(korvex_lsan_suppressions ${CMAKE_SOURCE_DIR}/tests/sanitize/lsan.supp)
set(korvex_asan "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1")
string(APPEND korvex_asan ":check_initialization_order=1:strict_init_order=1")
string(APPEND korvex_asan ":log_path=${KORVEX_SANITIZER_REPORTS}/asan:log_exe_name=1")
set(korvex_ubsan "halt_on_error=1:print_stacktrace=1:log_path=${KORVEX_SANITIZER_REPORTS}/ubsan")
list(APPEND KORVEX_RUN_ENV "ASAN_OPTIONS=${korvex_asan}" "UBSAN_OPTIONS=${korvex_ubsan}"
     "LSAN_OPTIONS=suppressions=${korvex_lsan_suppressions}:print_suppressions=0")
