# Writes the page's service worker for one build: every file of the build (FILES, comma-separated
# paths relative to SITE) with its SHA-256 digest, and the build's name, the digest of that list,
# into TEMPLATE's copy SITE/sw.js. The same files make the same sw.js, byte for byte, so the
# browser fetches a new worker exactly when a file of the page has changed.
#   cmake -DSITE=build-web -DFILES=index.html,view.js,... -DTEMPLATE=src/web/sw.js -P offline.cmake
foreach(var SITE FILES TEMPLATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "offline.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(entries "")
set(manifest "")
foreach(name IN LISTS files)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "offline.cmake: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND entries "  '${name}': '${hash}',\n")
  string(APPEND manifest "${hash}  ${name}\n")
endforeach()
string(REGEX REPLACE ",\n$" "" KELVARN_FILES "${entries}")
string(SHA256 build "${manifest}")
string(SUBSTRING "${build}" 0 16 KELVARN_BUILD)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
