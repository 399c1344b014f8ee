# Checks that PROGRAM is a 32-bit Windows GUI program that carries its icon, its form
# description and a manifest asking for the themed common controls, run as the invoking user,
# aware of the DPI and naming the Windows versions it supports.
function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${PROGRAM}: ${what} not found in:\n${text}")
  endif()
endfunction()

execute_process(COMMAND file -b "${PROGRAM}" OUTPUT_VARIABLE kind COMMAND_ERROR_IS_FATAL ANY)
expect_match("${kind}" "^PE32 executable \\(GUI\\) Intel 80386" "a PE32 GUI program for i386")

execute_process(COMMAND wrestool -l "${PROGRAM}" OUTPUT_VARIABLE resources COMMAND_ERROR_IS_FATAL ANY)
expect_match("${resources}" "--type=14 --name='MAINICON'" "the icon MAINICON")
expect_match("${resources}" "--type=10 --name='TFORM1'" "the form description TFORM1")
expect_match("${resources}" "--type=24 --name=1 " "the manifest")

execute_process(COMMAND wrestool -x --raw --type=24 --name=1 "${PROGRAM}"
                OUTPUT_VARIABLE manifest COMMAND_ERROR_IS_FATAL ANY)
expect_match("${manifest}" "name=\"Microsoft\\.Windows\\.Common-Controls\"[^>]*version=\"6\\.0\\.0\\.0\""
             "the dependency on the common controls 6.0.0.0")
expect_match("${manifest}" "level=\"asInvoker\"[^>]*uiAccess=\"false\""
             "the execution level asInvoker without UI access")
# Aware of the system's DPI from the start, which Wine does not show (it never scales an unaware
# program), and written for Windows Vista to 11.
expect_match("${manifest}" "<dpiAware[^>]*>true</dpiAware>" "DPI awareness of the system's DPI")
foreach(id IN ITEMS e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a
                    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78
                    8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)
  expect_match("${manifest}" "<supportedOS Id=\"{${id}}\"/>" "supportedOS ${id}")
endforeach()
