# The web page (included from src/CMakeLists.txt in the web build): the game linked for the browser,
# with its assets and font preloaded into the page's file system. `game` writes index.html, game.js,
# game.wasm and game.data into GAME_WEB_OUTPUT_DIR; `game_single` writes one self-contained
# squad-run.html there (the wasm and the data inside the page).
set(GAME_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the web page")

# The two fonts the game draws with, each cut to the characters its texts use: the Chinese one and the
# Latin one (letters, digits, signs).
set(web_font "${CMAKE_BINARY_DIR}/web-font/game.ttf")
set(web_latin_font "${CMAKE_BINARY_DIR}/web-font/latin.ttf")
file(GLOB_RECURSE web_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/tools/*.py)
add_custom_command(OUTPUT ${web_font} ${web_latin_font}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${web_font} -DLATIN_OUT=${web_latin_font}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebFont.cmake
  DEPENDS ${web_texts} ${CMAKE_SOURCE_DIR}/cmake/WebFont.cmake
  COMMENT "web: the font subset")
add_custom_target(web_font DEPENDS ${web_font} ${web_latin_font})

file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

# At -Os the vector maths' small operators stay calls that pass every vector through memory: a 4x4
# matrix product was 28 calls, and the transforms' matrices a third of a run frame. Inlined they are a few
# wasm instructions each. The layers that run the simulation get them inlined; the renderer (platform_sdl)
# keeps the calls, since inlining them into its scene walk alone would add about 200 kB to the download.
foreach(layer platform core combat meta sdk app)
  get_target_property(kind ${layer} TYPE)
  if(NOT kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${layer} PRIVATE GLM_FORCE_INLINE)
  endif()
endforeach()

add_library(app_web STATIC app/WebRunner.cpp)
target_link_libraries(app_web PUBLIC app platform_sdl)

set(web_link_common
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  "-sEXPORTED_FUNCTIONS=['_main','_squad_run_status','_squad_run_control_rect','_squad_run_frame_times','_squad_run_save']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  -sMINIFY_HTML=0
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)

# files: --preload-file (a game.data beside the page, downloaded with a progress bar) or --embed-file
# (inside the wasm, for the single file).
function(game_web_page target output files)
  add_executable(${target} app/main.cpp)
  target_link_libraries(${target} PRIVATE app_web)
  add_dependencies(${target} web_font)
  target_link_options(${target} PRIVATE ${web_link_common} ${ARGN}
    "SHELL:${files} ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:${files} ${web_font}@/fonts/game.ttf"
    "SHELL:${files} ${web_latin_font}@/fonts/latin.ttf")
  # emscripten's JavaScript tools need the node modules of Debian's packages, whoever runs the build.
  set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY ${GAME_WEB_OUTPUT_DIR})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${web_font} ${web_latin_font} ${web_assets})
endfunction()

game_web_page(game game --preload-file)
# The page is index.html; the script, wasm and data keep the name game.* (game.html stays as the link's
# output, so that an unchanged build links nothing).
add_custom_command(TARGET game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GAME_WEB_OUTPUT_DIR}/game.html ${GAME_WEB_OUTPUT_DIR}/index.html)

game_web_page(game_single squad-run --embed-file -sSINGLE_FILE=1)
set_target_properties(game_single PROPERTIES EXCLUDE_FROM_ALL ON)
