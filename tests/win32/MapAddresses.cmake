# Writes HEADER with the base BASE that a module was linked for, as kMovedModuleBase, and the
# addresses that its linker's map MAP gives for the functions SYMBOLS (their C names), as
# k<Name>MapAddress.
file(STRINGS "${MAP}" lines REGEX "^ +0x[0-9a-f]+ +_?[A-Za-z]+$")
set(text "#pragma once\n\n#include <cstdint>\n\nconstexpr std::uintptr_t kMovedModuleBase = ${BASE};\n")
foreach(symbol IN LISTS SYMBOLS)
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ +0x([0-9a-f]+) +_?${symbol}$")
      set(found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(found STREQUAL "")
    message(FATAL_ERROR "${MAP}: no ${symbol}")
  endif()
  string(APPEND text "constexpr std::uintptr_t k${symbol}MapAddress = 0x${found};\n")
endforeach()
file(WRITE "${HEADER}" "${text}")
