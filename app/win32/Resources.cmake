# Included from app/CMakeLists.txt for Windows: makes udpline.exe a GUI program and gives it its
# resources, compiled by windres: the icon MAINICON, made here from res/MAINICON.svg, the form
# description as RCDATA TFORM1, and the manifest that asks for version 6 of the common controls
# and for no elevation.
enable_language(RC)

find_program(ICOTOOL icotool REQUIRED)

set(resource_dir "${CMAKE_CURRENT_BINARY_DIR}/resources")
set(icon_svg "${CMAKE_CURRENT_SOURCE_DIR}/res/MAINICON.svg")
set(icon_ico "${resource_dir}/MAINICON.ico")

# 16, 24, 32 and 48 pixels as bitmaps, for every Windows (24 in Explorer's lists and on the
# taskbar at 150 percent); 256 as PNG, as Windows Vista on keeps it.
set(icon_bitmaps)
foreach(size IN ITEMS 16 24 32 48 256)
  set(png "${resource_dir}/MAINICON-${size}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${resource_dir}"
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${icon_svg}"
    DEPENDS "${icon_svg}"
    VERBATIM)
  if(size EQUAL 256)
    set(icon_large "${png}")
  else()
    list(APPEND icon_bitmaps "${png}")
  endif()
endforeach()
add_custom_command(
  OUTPUT "${icon_ico}"
  COMMAND ${ICOTOOL} -c -o "${icon_ico}" ${icon_bitmaps} "--raw=${icon_large}"
  DEPENDS ${icon_bitmaps} "${icon_large}"
  VERBATIM)

configure_file(win32/udpline.exe.manifest.in "${resource_dir}/udpline.exe.manifest" @ONLY)
configure_file(win32/version.h.in "${resource_dir}/version.h" @ONLY)

set(resource_script "${CMAKE_CURRENT_SOURCE_DIR}/win32/udpline.rc")
target_sources(udpline PRIVATE "${resource_script}")
set_source_files_properties("${resource_script}" PROPERTIES
  INCLUDE_DIRECTORIES "${resource_dir};${CMAKE_CURRENT_SOURCE_DIR}"
  OBJECT_DEPENDS "${icon_ico};${resource_dir}/udpline.exe.manifest;${CMAKE_CURRENT_SOURCE_DIR}/Unit1.form")
set_property(SOURCE "${resource_script}" APPEND PROPERTY OBJECT_DEPENDS "${resource_dir}/version.h")

# A GUI program (-mwindows); cmake/Hardening.cmake links every program for a dynamic base.
set_target_properties(udpline PROPERTIES WIN32_EXECUTABLE ON)
# The linker's map beside the program: the members of the static libraries it took in, whose
# licences packaging/THIRD-PARTY-NOTICES.txt must cover (scripts/check-packages checks it).
target_link_options(udpline PRIVATE "LINKER:-Map=$<TARGET_FILE_DIR:udpline>/udpline.map")
