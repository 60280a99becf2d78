# The screenshot test reads its PNG back with SDL_image.
if(TARGET engine_render_tests)
  target_link_libraries(engine_render_tests PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
endif()
