# Installs the built game with the prefix /opt/kelvarn into a staging folder and checks the
# layout: the game, the eight story files, the icons, the metainfo, and a desktop entry that
# runs the installed game in the installed story folder.
#   cmake -DBUILD_DIR=... -DSTAGING=... -DAPP_ID=... -DBINDIR=bin -DDATADIR=share
#         -DSTORYDIR=share/kelvarn -P check-install.cmake
cmake_minimum_required(VERSION 3.22)

set(prefix "/opt/kelvarn")
file(REMOVE_RECURSE "${STAGING}")
set(ENV{DESTDIR} "${STAGING}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed:\n${output}")
endif()

set(root "${STAGING}${prefix}")
set(failures "")
macro(expect_file path)
  if(NOT EXISTS "${root}/${path}")
    string(APPEND failures "missing: ${prefix}/${path}\n")
  endif()
endmacro()

expect_file("${BINDIR}/P_Kelvarn")
foreach(story coded translation assignment explanation codedoor1 codedoor2 Cubenumbers theirplan)
  expect_file("${STORYDIR}/${story}.txt")
endforeach()
foreach(size 16 32 48 64 128 256)
  set(icon "${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  expect_file("${icon}")
  if(EXISTS "${root}/${icon}")
    # A PNG's width and height stand big-endian at bytes 16 and 20.
    file(READ "${root}/${icon}" header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expected}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${digits}${zeros}${digits}")
      string(APPEND failures "${icon}: not ${size} x ${size} (header ${header})\n")
    endif()
  endif()
endforeach()
expect_file("${DATADIR}/metainfo/${APP_ID}.metainfo.xml")

set(entry "${DATADIR}/applications/${APP_ID}.desktop")
expect_file("${entry}")
if(EXISTS "${root}/${entry}")
  file(STRINGS "${root}/${entry}" lines)
  foreach(key_value "Exec=${prefix}/${BINDIR}/P_Kelvarn" "Path=${prefix}/${STORYDIR}"
                    "Icon=${APP_ID}")
    if(NOT key_value IN_LIST lines)
      string(APPEND failures "${entry}: no line ${key_value}\n")
    endif()
  endforeach()
  string(FIND "${lines}" "${STAGING}" staged)
  if(NOT staged EQUAL -1)
    string(APPEND failures "${entry}: names the staging folder\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "installed under ${prefix}: every file in its place")
