# Puts the page beside the game's files: our HTML, the manifest, the icons and the service
# worker, its cache named by a hash of what it caches.
file(COPY ${SRC}/stepwise.html ${SRC}/manifest.webmanifest ${SRC}/icons DESTINATION ${OUT})
set(hash_input "")
foreach(f stepwise.html stepwise.js stepwise.wasm stepwise.data manifest.webmanifest)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hash_input ${h})
endforeach()
string(SHA256 version "${hash_input}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SRC}/sw.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
