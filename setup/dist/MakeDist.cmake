# Makes the distribution folder: Setup beside the five files it copies.
# Run by the dist target with cmake -P; every input comes in as -D.
foreach(var DIST SETUP PROGRAM PROGRAM_FILE RUNTIME RUNTIME_FILE SHORTCUT SHORTCUT_FILE ICON ICON_FILE DICTIONARIES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeDist.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY "${DIST}")

function(ship from to)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${from}" "${DIST}/${to}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Cannot copy ${from} to ${DIST}/${to}")
  endif()
endfunction()

ship("${SETUP}" "Setup")
ship("${PROGRAM}" "${PROGRAM_FILE}")
ship("${RUNTIME}" "${RUNTIME_FILE}")
ship("${SHORTCUT}" "${SHORTCUT_FILE}")
ship("${ICON}" "${ICON_FILE}")
# Desktops start only launchers that may be executed.
file(CHMOD "${DIST}/${SHORTCUT_FILE}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)

foreach(dict vocE-R vocR-E)
  if(EXISTS "${DICTIONARIES}/${dict}")
    ship("${DICTIONARIES}/${dict}" "${dict}")
  else()
    file(REMOVE "${DIST}/${dict}")
    message(WARNING "dist: ${DICTIONARIES}/${dict} has not been built; the distribution folder lacks it")
  endif()
endforeach()
