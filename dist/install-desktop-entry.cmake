# Run while installing (see Install.cmake): fills in the desktop entry with the full paths of
# the game and of its story folder under this install's prefix, and installs it.
foreach(dir BINDIR STORYDIR)
  if(IS_ABSOLUTE "${KELVARN_${dir}}")
    set(KELVARN_FULL_${dir} "${KELVARN_${dir}}")
  else()
    set(KELVARN_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${KELVARN_${dir}}")
  endif()
endforeach()
if(IS_ABSOLUTE "${KELVARN_APPLICATIONSDIR}")
  set(destination "${KELVARN_APPLICATIONSDIR}")
else()
  set(destination "${CMAKE_INSTALL_PREFIX}/${KELVARN_APPLICATIONSDIR}")
endif()

configure_file("${KELVARN_DESKTOP_IN}" "${KELVARN_STAGING}/${KELVARN_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${destination}" TYPE FILE
     FILES "${KELVARN_STAGING}/${KELVARN_APP_ID}.desktop")
