# Checks that PROGRAM is a 32-bit Windows GUI program that carries its icon, its form
# description and a manifest asking for the themed common controls, run as the invoking user.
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
