# The libraries of the web build: SDL2, Bullet, SQLite and FreeType built for wasm by
# scripts/web_deps.sh into the user's cache (GAME_WEB_DEPS, set by scripts/web), and the header-only
# JSON and vector maths libraries from the system, copied beside the build so that the system's own
# include folder never reaches the wasm compiler.
set(GAME_WEB_DEPS "" CACHE PATH "Prefix of the wasm libraries (scripts/web_deps.sh prints it)")
if(NOT GAME_WEB_DEPS OR NOT EXISTS "${GAME_WEB_DEPS}/.complete")
  message(FATAL_ERROR "The web build needs its libraries: run scripts/web (or pass -DGAME_WEB_DEPS=\"$(scripts/web_deps.sh | tail -1)\")")
endif()

set(web_lib "${GAME_WEB_DEPS}/lib")
set(web_inc "${GAME_WEB_DEPS}/include")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc}/SDL2"
                                            INTERFACE_LINK_LIBRARIES "${web_lib}/libSDL2.a")
add_library(Freetype::Freetype INTERFACE IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc}/freetype2"
                                                    INTERFACE_LINK_LIBRARIES "${web_lib}/libfreetype.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc}"
                                                 INTERFACE_LINK_LIBRARIES "${web_lib}/libsqlite3.a")
set(BULLET_INCLUDE_DIRS "${web_inc}/bullet")
set(BULLET_LIBRARIES "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a" "${web_lib}/libLinearMath.a")
# No threads in the page; the target exists so the layers link the same way.
add_library(Threads::Threads INTERFACE IMPORTED)

set(host_inc "${CMAKE_BINARY_DIR}/host-include")
foreach(probe "nlohmann/json.hpp" "glm/glm.hpp")
  string(REPLACE "/" ";" parts "${probe}")
  list(GET parts 0 top)
  find_path(GAME_HOST_${top}_DIR "${probe}" PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT GAME_HOST_${top}_DIR)
    message(FATAL_ERROR "The web build needs the system's ${probe} (scripts/deps.sh installs it)")
  endif()
  file(COPY "${GAME_HOST_${top}_DIR}/${top}" DESTINATION "${host_inc}")
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_inc}")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_inc}")
