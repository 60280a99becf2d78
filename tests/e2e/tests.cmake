# The hostile-server test opens the device store's file itself (the engine links SQLite privately).
if(TARGET e2e_tests)
  target_link_libraries(e2e_tests PRIVATE SQLite::SQLite3)
endif()
