# The race view test reads the game's screenshots back with SDL_image; the hostile-server test
# opens the stand-in's database itself, which a shared game library does not pass on.
if(TARGET e2e_tests)
  target_link_libraries(e2e_tests PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SQLite::SQLite3)
endif()
