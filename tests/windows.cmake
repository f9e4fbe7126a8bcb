# The Windows build's tests, run under wine through CMake's cross-compiling
# emulator: the logic's unit tests with the recording libVLC, the Win32
# shell's own, and the stand-in libvlc.dll that the end-to-end tests under
# wine put beside tessovar.exe (those are driven from the Linux build, see
# e2e_wine_test.cpp).
add_subdirectory(${TESSOVAR_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Every test program carries its runtimes, as tessovar.exe does: wine has no
# mingw DLLs to offer.
add_link_options(-static)
set(wine_environment "WINEPREFIX=${CMAKE_BINARY_DIR}/wine")

add_executable(unit_tests ${logic_tests})
target_link_libraries(unit_tests PRIVATE player fake_libvlc recording_shell GTest::gtest_main)
add_test(NAME unit_tests COMMAND unit_tests)

add_executable(win32_shell_tests win32_shell_test.cpp win32_desktop_test.cpp calling_convention_test.cpp
  stdcall_controls.c)
target_link_libraries(win32_shell_tests PRIVATE win32_shell fake_libvlc GTest::gtest_main)
# Its windows need an X display for wine to make them on.
add_test(NAME win32_shell_tests
  COMMAND xvfb-run -a ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:win32_shell_tests>)

set_tests_properties(unit_tests win32_shell_tests PROPERTIES
  LABELS unit ENVIRONMENT "${wine_environment}" TIMEOUT 300 SKIP_RETURN_CODE 77)

add_library(standin_libvlc SHARED standin_libvlc.cpp ${TESSOVAR_LIBVLC_DEF})
target_link_libraries(standin_libvlc PRIVATE vlc_headers)
set_target_properties(standin_libvlc PROPERTIES OUTPUT_NAME libvlc PREFIX "")

# The tests under wine read a dialog's words with window_text.exe, and ask
# a real libVLC for Windows its version with libvlc_version.exe.
add_executable(window_text window_text.cpp ${PROJECT_SOURCE_DIR}/win32/utf.cpp)
target_include_directories(window_text PRIVATE ${PROJECT_SOURCE_DIR}/win32)
add_executable(libvlc_version libvlc_version.cpp)
target_link_options(window_text PRIVATE -municode)
target_link_options(libvlc_version PRIVATE -municode)

add_test(NAME windows_zip
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_zip_test.sh ${TESSOVAR_ZIP} ${PROJECT_VERSION} ${TESSOVAR_BITS})
set_tests_properties(windows_zip PROPERTIES LABELS package)

# The installers the installer's tests run: an older version's, to install
# the current one over, and, for a machine whose wine cannot run 32-bit
# programs, both again from the same script with NSIS's 64-bit stub.
if(NOT TESSOVAR_SETUP)
  return()
endif()
set(test_installers ${CMAKE_CURRENT_BINARY_DIR}/tessovar-0.9-setup.exe)
tessovar_installer(${CMAKE_CURRENT_BINARY_DIR}/tessovar-0.9-setup.exe 0.9 x86-unicode)
foreach(version 0.9 ${PROJECT_VERSION})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/tessovar-${version}-setup-amd64-stub.exe)
  tessovar_installer(${output} ${version} amd64-unicode)
  list(APPEND test_installers ${output})
endforeach()
add_custom_target(test_installers ALL DEPENDS ${test_installers})
