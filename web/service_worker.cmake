# Writes the site's service worker (SITE/service-worker.js) from its template
# (TEMPLATE): the list of the site's files and a cache name made of their
# contents' hash, so that each build's files have a cache of their own.
#
#   cmake -DSITE=... -DTEMPLATE=... -P service_worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(hashes "")
set(files "")
foreach(name IN LISTS names)
    if(IS_DIRECTORY ${SITE}/${name})
        continue()
    endif()
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
    list(APPEND files "\"${name}\"")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 build)
set(CACHE_NAME organclock-${build})
list(JOIN files ", " FILES)
set(FILES "[${FILES}]")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
