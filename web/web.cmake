# The game for the browser, built by emscripten against the static libraries that
# scripts/setup-web made from Debian's sources into WEB_PREFIX. Everything that differs from
# the desktop sits in src/platform/web; the game's own code is the same.
set(WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH "the wasm libraries")
option(STEPWISE_WEB_THREADS "build with threads (needs the page's COOP/COEP headers)" OFF)

file(GLOB_RECURSE RUNTIME_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# The desktop's run-time library loading and its JNI side have no place in a page.
list(FILTER RUNTIME_SOURCES EXCLUDE REGEX "src/platform/(core/(image_library|shared_library)|services/jni_bridge)\\.cpp$")
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/level/*.cpp src/pieces/*.cpp src/editor/*.cpp src/menus/*.cpp src/settings/*.cpp
  src/camera/*.cpp src/outreach/*.cpp src/sidescroller/*.cpp src/game/*.cpp)

# The C++ library of Debian's emscripten lacks a few C++20 pieces the game uses: web/compat.
set(WEB_COMPILE -fexceptions -Wno-deprecated-experimental-coroutine
    "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/stepwise_compat.h")
set(WEB_INCLUDES ${WEB_PREFIX}/include ${WEB_PREFIX}/include/SDL2)

add_library(stepwise_runtime STATIC ${RUNTIME_SOURCES})
target_include_directories(stepwise_runtime PUBLIC src/platform)
target_include_directories(stepwise_runtime SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/compat ${WEB_INCLUDES})
target_compile_options(stepwise_runtime PUBLIC ${WEB_COMPILE})
# The assets and fonts are in the page's data, at these paths of its file system.
target_compile_definitions(stepwise_runtime PUBLIC STEPWISE_ASSETS_DIR="/assets")

add_library(stepwise_game STATIC ${GAME_SOURCES})
target_include_directories(stepwise_game PUBLIC src)
target_link_libraries(stepwise_game PUBLIC stepwise_runtime)

add_executable(stepwise src/main.cpp)
target_link_libraries(stepwise PRIVATE stepwise_game
  ${WEB_PREFIX}/lib/libSDL2_mixer.a ${WEB_PREFIX}/lib/libSDL2_image.a ${WEB_PREFIX}/lib/libSDL2_ttf.a
  ${WEB_PREFIX}/lib/libfreetype.a ${WEB_PREFIX}/lib/libSDL2.a ${WEB_PREFIX}/lib/libbox2d.a)
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
set(WEB_LINK
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB -sTOTAL_STACK=2MB
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','callMain','ccall','UTF8ToString','stringToNewUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Oblique.ttf@${WEB_FONTS}/DejaVuSans-Oblique.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-BoldOblique.ttf@${WEB_FONTS}/DejaVuSans-BoldOblique.ttf")
target_link_options(stepwise PRIVATE ${WEB_LINK})
# What the server serves: the page and nothing of the build around it.
set(WEB_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH "the page's folder")
set_target_properties(stepwise PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
set_target_properties(stepwise PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library.js")

# The page around it: our own HTML, the manifest, the icons and the service worker, whose
# cache is named by the build so an installed copy takes a new one.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DOUT=${WEB_SITE}
          -P ${CMAKE_SOURCE_DIR}/web/page.cmake
  DEPENDS stepwise VERBATIM)
