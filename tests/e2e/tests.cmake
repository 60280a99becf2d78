# The race view test reads the game's screenshots back with SDL_image; the hostile-server test
# opens the device store's file with SQLite itself (with shared libraries the engine's link to it
# is not handed on).
if(TARGET e2e_tests)
  target_link_libraries(e2e_tests PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SQLite::SQLite3)
endif()
